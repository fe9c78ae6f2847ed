#include "Picture.h"

#include "runtime/RegularFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>

struct Picture::Encoded {
    QByteArray bytes;
    QByteArray format; // from the file name, as a reader of the file would take it
};

Picture::Picture(const QImage& image) : image_(std::make_unique<QImage>(image)) {}

Picture::Picture(std::unique_ptr<Encoded> encoded, int width, int height)
    : encoded_(std::move(encoded)), width_(width), height_(height)
{
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::Open(const std::filesystem::path& file)
{
    // A regular file of bounded size only: a named pipe would hold the caller, a device never end.
    constexpr std::size_t kMaxPictureBytes = 64u << 20;
    const RegularFile read = RegularFile::Read(file, kMaxPictureBytes);
    if (read.status != RegularFile::Status::Read) return nullptr;
    const QString name = QString::fromStdString(file.string());
    auto encoded =
        std::make_unique<Encoded>(Encoded{QByteArray(read.text.data(), static_cast<qsizetype>(read.text.size())),
                                          QFileInfo(name).suffix().toLower().toLatin1()});
    QBuffer buffer(&encoded->bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, encoded->format);
    if (!reader.canRead()) return nullptr;
    const QSize size = reader.size();
    if (size.isEmpty()) return nullptr;
    return std::shared_ptr<Picture>(new Picture(std::move(encoded), size.width(), size.height()));
}

const QImage& Picture::Image() const
{
    if (!image_) {
        QBuffer buffer(&encoded_->bytes);
        buffer.open(QIODevice::ReadOnly);
        image_ = std::make_unique<QImage>(QImageReader(&buffer, encoded_->format).read());
        encoded_.reset();
    }
    return *image_;
}

int Picture::Width() const { return image_ ? image_->width() : width_; }

int Picture::Height() const { return image_ ? image_->height() : height_; }

const QPixmap& Picture::Rendering() const
{
    if (!rendering_) {
        Image();
        // Premultiplied, as the first lock would make it anyway, the pixmap can share the pixels: a
        // pixmap that found the alpha channel opaque would copy them into a format without one.
        if (image_->format() == QImage::Format_ARGB32 && pixelLocks_ == 0) {
            image_->convertTo(QImage::Format_ARGB32_Premultiplied);
        }
        // Shared pixels would move at the next lock, which must not happen while plug-ins hold them.
        rendering_ = std::make_unique<QPixmap>(
            QPixmap::fromImage(pixelLocks_ ? image_->copy() : *image_, Qt::NoOpaqueDetection));
    }
    return *rendering_;
}

const QPixmap& Picture::RenderingAt(QSize deviceSize) const
{
    if (!scaledRendering_ || scaledRendering_->size() != deviceSize) {
        QImage scaled;
        if (!image_) {
            QBuffer buffer(&encoded_->bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, encoded_->format);
            reader.setScaledSize(deviceSize);
            scaled = reader.read();
        }
        // From the pixels once decoded. Bytes that do not decode at this size are decoded in full
        // once: a damaged picture is then empty, as Open promises, and is not read again each draw.
        if (scaled.isNull() && !Image().isNull())
            scaled = image_->scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() == QImage::Format_ARGB32) scaled.convertTo(QImage::Format_ARGB32_Premultiplied);
        scaledRendering_ = std::make_unique<QPixmap>(QPixmap::fromImage(std::move(scaled), Qt::NoOpaqueDetection));
    }
    return *scaledRendering_;
}

void Picture::ClearCache()
{
    rendering_.reset();
    scaledRendering_.reset();
}

Picture::Pixels Picture::LockPixels()
{
    Image();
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
