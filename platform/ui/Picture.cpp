#include "Picture.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

Picture::Picture(const QImage& image) : image_(std::make_unique<QImage>(image)) {}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::Open(const std::filesystem::path& file)
{
    QImageReader reader(QString::fromStdString(file.string()));
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<Picture>(image);
}

int Picture::Width() const { return image_->width(); }

int Picture::Height() const { return image_->height(); }

const QPixmap& Picture::Rendering() const
{
    if (!rendering_) rendering_ = std::make_unique<QPixmap>(QPixmap::fromImage(*image_));
    return *rendering_;
}

void Picture::ClearCache() { rendering_.reset(); }

Picture::Pixels Picture::LockPixels()
{
    // Converting moves the pixels, so only the first lock may do it; later ones find 32 bits.
    const QImage::Format format = image_->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        image_->convertTo(image_->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    ++pixelLocks_;
    // bits() detaches the image from copies sharing its memory, so writes reach this picture only.
    return {image_->isNull() ? nullptr : image_->bits(), image_->width(), image_->height(), image_->bytesPerLine(),
            image_->format() == QImage::Format_ARGB32_Premultiplied};
}

void Picture::UnlockPixels()
{
    if (pixelLocks_ > 0) --pixelLocks_;
}
