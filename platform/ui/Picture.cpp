#include "Picture.h"

#include <QImage>
#include <QImageReader>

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
