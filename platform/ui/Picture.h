#pragma once

#include <filesystem>
#include <memory>

class QImage;

// A picture. Pictures are shared and compared by identity: hold them as PictureRef.
class Picture {
public:
    explicit Picture(const QImage& image);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The picture in file, or nullptr when it is missing or no readable picture.
    static std::shared_ptr<Picture> Open(const std::filesystem::path& file);

    int Width() const;
    int Height() const;

    const QImage& Image() const { return *image_; }

private:
    std::unique_ptr<QImage> image_;
};

using PictureRef = std::shared_ptr<Picture>;
