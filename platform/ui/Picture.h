#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

class QImage;
class QPixmap;
class QSize;

// A picture. Pictures are shared and compared by identity: hold them as PictureRef.
class Picture {
public:
    explicit Picture(const QImage& image);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The picture in file, or nullptr when it is missing or no readable picture. The file is read
    // here but only its header decoded: the pixels are decoded on first use (a window's pictures on
    // tabs never shown cost nothing); when they then turn out to be damaged the picture is empty.
    static std::shared_ptr<Picture> Open(const std::filesystem::path& file);

    int Width() const;
    int Height() const;

    const QImage& Image() const;

    // What the picture is drawn from: converted from the image on first use and kept, so painting
    // does not convert the image again each time; ClearCache makes the next draw take the image
    // as it is then. It shares the image's pixels where it can, and holds them premultiplied as a
    // lock would.
    const QPixmap& Rendering() const;
    // The picture scaled smoothly to deviceSize pixels, for a picture drawn smaller than it is.
    // While the pixels are not decoded yet they are decoded at that size straight from the file's
    // bytes, so the full-size pixels are never held (a banner drawn at half its size on a screen
    // of one pixel per point costs a quarter); bytes that do not decode so are decoded in full, and
    // a damaged picture is then empty. Kept for the last size asked; ClearCache drops it.
    const QPixmap& RenderingAt(QSize deviceSize) const;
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
    struct Encoded;
    Picture(std::unique_ptr<Encoded> encoded, int width, int height);

    mutable std::unique_ptr<QImage> image_;    // null until the file's bytes are decoded
    mutable std::unique_ptr<Encoded> encoded_; // the file's bytes, until they are decoded
    int width_ = 0, height_ = 0;               // from the file's header, until it is decoded
    mutable std::unique_ptr<QPixmap> rendering_;
    mutable std::unique_ptr<QPixmap> scaledRendering_;
    int pixelLocks_ = 0;
};

using PictureRef = std::shared_ptr<Picture>;
