#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

class QImage;
class QPixmap;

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

    // What the picture is drawn from: converted from the image on first use and kept, so painting
    // does not convert the image again each time; ClearCache makes the next draw take the image
    // as it is then.
    const QPixmap& Rendering() const;
    void ClearCache();

    // Pixel memory that plug-ins read and write in place: 32 bits per pixel (blue, green, red,
    // then alpha premultiplied or an unused byte), staying where it is until the matching
    // UnlockPixels. Locks nest; data is null for an empty picture.
    struct Pixels {
        unsigned char* data;
        int width;
        int height;
        std::ptrdiff_t bytesPerRow;
        bool premultipliedAlpha;
    };
    Pixels LockPixels();
    void UnlockPixels();
    int PixelLocks() const { return pixelLocks_; }

private:
    std::unique_ptr<QImage> image_;
    mutable std::unique_ptr<QPixmap> rendering_;
    int pixelLocks_ = 0;
};

using PictureRef = std::shared_ptr<Picture>;
