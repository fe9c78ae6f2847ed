/*
 * Returns a fully transparent premultiplied ARGB image of the given size.
 */
#include "Artwork.h"

namespace artwork {

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace artwork
