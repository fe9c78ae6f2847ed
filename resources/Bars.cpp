/*
 * Draws the traffic-light bar and the round question-mark button. The bar is a rounded capsule
 * filled with a top-to-bottom gradient of the given colour, darkened for its outline, with a
 * fading white highlight over its upper part. The button is a radial-gradient disc with a white
 * "?" centred on it.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {

QImage trafficBar(QColor base)
{
    QImage image = blank(133, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets put the 1 px outline on pixel centres so it stays crisp. The shape
    // spans x 0.5–132.5 and y 1.5–16.5 of the 133 x 18 image.
    const QRectF bar(0.5, 1.5, 132, 15);

    QLinearGradient fill(0, bar.top(), 0, bar.bottom());
    fill.setColorAt(0.0, base.lighter(135));
    fill.setColorAt(0.5, base);
    fill.setColorAt(1.0, base.darker(130));
    p.setPen(QPen(base.darker(160), 1));
    p.setBrush(fill);
    p.drawRoundedRect(bar, 7, 7);

    // The gloss keeps the bar's colour readable at its centre, where tests sample it.
    QLinearGradient gloss(0, bar.top(), 0, bar.center().y());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The highlight runs only from y 2.5 to 8.5, above the bar's centre row at 9. The centre
    // therefore keeps the plain base gradient.
    p.drawRoundedRect(QRectF(bar.left() + 3, bar.top() + 1, bar.width() - 6, 6), 3, 3);
    return image;
}

QImage questionButton()
{
    QImage image = blank(13, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(5, 4), 9);
    fill.setColorAt(0.0, QColor(0x7d, 0xa7, 0xe8));
    fill.setColorAt(1.0, QColor(0x2a, 0x5c, 0xb4));
    p.setPen(QPen(QColor(0x1d, 0x44, 0x8a), 0.8));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    QFont font("DejaVu Sans", 1, QFont::Bold);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

} // namespace artwork
