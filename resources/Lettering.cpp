/*
 * Renders the fixed text centred in a 310 x 22 box. The painter scale multiplies all drawing, so
 * scale 2 gives a 620 x 44 image with the same layout at double resolution.
 */
#include "Artwork.h"

#include <QFont>
#include <QPainter>

namespace artwork {

QImage lettering(int scale)
{
    QImage image = blank(310 * scale, 22 * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    QFont font("DejaVu Sans", 1, QFont::Bold);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(0x33, 0x3a, 0x4d));
    p.drawText(QRectF(0, 0, 310, 22), Qt::AlignCenter, QStringLiteral("Bereit für macOS Sierra?"));
    return image;
}

} // namespace artwork
