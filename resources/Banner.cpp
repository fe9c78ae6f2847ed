/*
 * Draws the 1280 x 116 header picture in layers, back to front: a diagonal sky gradient, a fixed
 * scatter of stars, three mountain ridges from far and pale to near and dark, then the two words.
 * The ridge helper turns fixed wave sums into a closed silhouette. Nothing random is involved, so
 * the same arguments always give the same outline.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace artwork {
namespace {

// A mountain ridge across the whole width: a few overlaid waves, fixed so every build draws the same.
QPainterPath ridge(int width, int height, double baseline, double amplitude, double phase)
{
    QPainterPath path;
    path.moveTo(0, height);
    // Samples every 4 pixels. With width 1280 the points run x = 0, 4, …, 1280, and the last one
    // lands exactly on the right edge because 1280 is a multiple of 4.
    for (int x = 0; x <= width; x += 4) {
        const double t = x / static_cast<double>(width);
        // The three weights add up to 1.0 and the last term is never negative. So y stays between
        // baseline − amplitude and baseline + 0.85 × amplitude. For example, baseline 78 and
        // amplitude 22 keep the far ridge between 56 and about 96.7.
        const double y =
            baseline - amplitude * (0.55 * std::sin(t * 9.0 + phase) + 0.30 * std::sin(t * 23.0 + phase * 1.7) +
                                    0.15 * std::fabs(std::sin(t * 61.0 + phase * 0.3)));
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

} // namespace

QImage banner()
{
    const int width = 1280, height = 116;
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0.0, QColor(0x0b, 0x1d, 0x3c));
    sky.setColorAt(0.55, QColor(0x35, 0x2a, 0x6e));
    sky.setColorAt(1.0, QColor(0xc8, 0x6b, 0x4a));
    p.fillRect(image.rect(), sky);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    for (int i = 0; i < 40; ++i) {
        // Stars are spread by multiplying and taking remainders. For i = 3 this gives x = 1011 and
        // y = 159 % 48 + 4 = 19. Every y falls in 4–51, the upper part of the sky, and every third
        // star is drawn larger.
        const int x = (i * 337) % width, y = (i * 53) % 48 + 4;
        const double r = (i % 3 == 0) ? 1.6 : 1.0;
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // Each nearer ridge is drawn after the one behind it, with a higher baseline value and a
    // darker colour. It therefore covers the lower part of the farther ridge.
    p.setBrush(QColor(0x2a, 0x2f, 0x5a));
    p.drawPath(ridge(width, height, 78, 22, 0.4));
    p.setBrush(QColor(0x1a, 0x1e, 0x3d));
    p.drawPath(ridge(width, height, 94, 16, 2.1));
    p.setBrush(QColor(0x0d, 0x10, 0x22));
    p.drawPath(ridge(width, height, 108, 8, 4.0));

    QFont word("DejaVu Sans", 1, QFont::Bold);
    word.setPixelSize(60);
    word.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(word);
    // The translucent black copy goes down first, 4 px right and below the white text drawn over
    // it, so it shows as a drop shadow.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(52, 19, 600, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelvanto"));
    p.setPen(Qt::white);
    p.drawText(QRect(48, 15, 600, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelvanto"));

    QFont small("DejaVu Sans", 1, QFont::Normal);
    small.setPixelSize(22);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(700, 12, 540, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("KOLMERA"));
    return image;
}

} // namespace artwork
