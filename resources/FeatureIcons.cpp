/*
 * Draws the 50 x 50 feature pictograms. featureIcon prepares one blank antialiased canvas and
 * hands its painter to the routine for the requested feature. Most routines first lay down a
 * coloured rounded tile through tile, then draw white shapes with the shared round-capped stroke.
 * The Siri routine paints its own dark disc instead of a tile.
 */
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace artwork {
namespace {

// Every pictogram sits white on a rounded tile of its feature's colour.
void tile(QPainter& p, QColor top, QColor bottom)
{
    // The gradient runs straight down over the full 50 px, so the first colour sits at the tile's
    // top and the second at its foot.
    QLinearGradient fill(0, 0, 0, 50);
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The 1 px margin keeps the 48 x 48 tile and its antialiased edge inside the 50 x 50 canvas.
    p.drawRoundedRect(QRectF(1, 1, 48, 48), 11, 11);
}

QPen stroke(double width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws count concentric arcs with radius step × i around centre. Qt takes angles in sixteenths of
// a degree, hence the factor 16. For Airdrop, step 6.5 and count 3 give full circles of radius
// 6.5, 13 and 19.5.
void arcs(QPainter& p, QPointF centre, int count, double step, int startDeg, int spanDeg)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(3));
    for (int i = 1; i <= count; ++i) {
        const double r = step * i;
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), startDeg * 16, spanDeg * 16);
    }
}

void airdrop(QPainter& p)
{
    tile(p, QColor(0x4f, 0xb8, 0xf5), QColor(0x1f, 0x6f, 0xd1));
    arcs(p, QPointF(25, 25), 3, 6.5, 0, 360);
    // The pen is switched off after the arcs so the centre dot is a plain white fill with no
    // outline.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(25, 25), 3, 3);
}

void anrufe(QPainter& p)
{
    tile(p, QColor(0x6b, 0xd8, 0x6e), QColor(0x23, 0x9a, 0x3a));
    QPainterPath handset;
    handset.moveTo(15, 12);
    handset.cubicTo(10, 16, 12, 28, 22, 36);
    handset.cubicTo(30, 42, 37, 41, 39, 36);
    handset.lineTo(33, 30);
    handset.lineTo(28, 33);
    handset.cubicTo(24, 30, 20, 26, 18, 22);
    handset.lineTo(21, 17);
    handset.closeSubpath();
    p.setPen(stroke(1.5));
    p.setBrush(Qt::white);
    p.drawPath(handset);
}

void handoff(QPainter& p)
{
    tile(p, QColor(0x9a, 0xa4, 0xb5), QColor(0x4e, 0x58, 0x6b));
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(2.5));
    p.drawRoundedRect(QRectF(8, 14, 22, 15), 2, 2);  // laptop screen
    p.drawLine(QPointF(5, 32), QPointF(33, 32));     // its base
    p.drawRoundedRect(QRectF(34, 18, 10, 18), 2, 2); // phone
    p.drawLine(QPointF(19, 39), QPointF(36, 39));    // hand-over arrow
    p.drawLine(QPointF(32, 36), QPointF(36, 39));
    p.drawLine(QPointF(32, 42), QPointF(36, 39));
}

void hotspot(QPainter& p)
{
    tile(p, QColor(0x5c, 0xd6, 0xc8), QColor(0x12, 0x8f, 0x86));
    // Qt counts angles anticlockwise from three o'clock, so 45° plus 90° is the upper quarter.
    // This gives a fan of arcs with radii 7.5, 15 and 22.5 opening upward from the dot at (25,
    // 36).
    arcs(p, QPointF(25, 36), 3, 7.5, 45, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(25, 36), 3, 3);
}

QPainterPath cloud(double dx, double dy, double s)
{
    QPainterPath path;
    // The winding rule, together with simplified(), merges the three circles and the rectangle
    // into one outline. Under the default odd-even rule their overlaps would fill as holes.
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(QPointF(dx + 17 * s, dy + 28 * s), 8 * s, 8 * s);
    path.addEllipse(QPointF(dx + 26 * s, dy + 22 * s), 10 * s, 10 * s);
    path.addEllipse(QPointF(dx + 34 * s, dy + 28 * s), 8 * s, 8 * s);
    // The rectangle fills the flat base between the outer lobes, x 17–34 and y 26–36 before
    // shifting. All coordinates are multiplied by s and then moved by dx and dy.
    path.addRect(QRectF(dx + 17 * s, dy + 26 * s, 17 * s, 10 * s));
    return path.simplified();
}

void icloudDrive(QPainter& p)
{
    tile(p, QColor(0x8f, 0xc9, 0xff), QColor(0x36, 0x8b, 0xe6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(cloud(0, 2, 1.0));
}

void metal(QPainter& p)
{
    tile(p, QColor(0x4a, 0x4a, 0x55), QColor(0x16, 0x16, 0x1c));
    // A wireframe cube: the pictogram for 3-D graphics.
    const QPointF f[4] = {{12, 20}, {30, 20}, {30, 38}, {12, 38}};
    // The back face is the same 18 px square moved by (8, −8). The loop draws each face's edge i
    // and joins matching corners, giving 12 lines in all.
    const QPointF b[4] = {{20, 12}, {38, 12}, {38, 30}, {20, 30}};
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(2.2));
    for (int i = 0; i < 4; ++i) {
        // (i + 1) % 4 takes the last corner back to the first, closing the square.
        p.drawLine(f[i], f[(i + 1) % 4]);
        p.drawLine(b[i], b[(i + 1) % 4]);
        p.drawLine(f[i], b[i]);
    }
}

void sms(QPainter& p)
{
    tile(p, QColor(0x74, 0xe0, 0x6b), QColor(0x2c, 0xa5, 0x2a));
    QPainterPath bubble;
    bubble.addEllipse(QRectF(9, 11, 32, 24));
    QPainterPath tail;
    tail.moveTo(15, 30);
    tail.lineTo(11, 40);
    tail.lineTo(23, 33);
    tail.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // united merges the tail triangle into the ellipse, so the bubble fills as one shape with no
    // seam.
    p.drawPath(bubble.united(tail));
}

void applePay(QPainter& p)
{
    tile(p, QColor(0xff, 0xff, 0xff), QColor(0xdd, 0xdd, 0xe2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x2a));
    p.drawRoundedRect(QRectF(7, 13, 36, 24), 4, 4); // card
    p.setBrush(QColor(0xd9, 0xb3, 0x4a));
    p.drawRoundedRect(QRectF(11, 20, 8, 6), 1.5, 1.5); // chip
    p.setBrush(QColor(255, 255, 255, 200));
    // A thin translucent stripe below the chip.
    p.drawRect(QRectF(11, 30, 22, 2));
}

void siri(QPainter& p)
{
    QLinearGradient fill(0, 0, 50, 50);
    fill.setColorAt(0.0, QColor(0x2a, 0x1f, 0x5e));
    fill.setColorAt(1.0, QColor(0x0c, 0x0a, 0x1f));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 48, 48));
    // A voice waveform.
    const double heights[] = {4, 10, 18, 26, 18, 10, 4};
    const QColor colours[] = {QColor(0x5a, 0xc8, 0xfa), QColor(0xc4, 0x6b, 0xff), QColor(0xff, 0x5e, 0x8a)};
    // The seven bars stand 4 px apart at x = 13 … 37, each centred on y 25, with heights that peak
    // in the middle. Their colours repeat every three bars.
    for (int i = 0; i < 7; ++i) {
        p.setPen(QPen(colours[i % 3], 3, Qt::SolidLine, Qt::RoundCap));
        const double x = 13 + i * 4;
        p.drawLine(QPointF(x, 25 - heights[i] / 2), QPointF(x, 25 + heights[i] / 2));
    }
}

void autoUnlock(QPainter& p)
{
    tile(p, QColor(0xff, 0xb3, 0x40), QColor(0xe0, 0x7b, 0x10));
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(3.5));
    // Going from 0° to 180° draws the ellipse's top half, ending at y 17 on both sides. Only the
    // left leg is extended by the next line down to the body at y 23.
    p.drawArc(QRectF(17, 8, 16, 18), 0, 180 * 16); // shackle, open on the right
    p.drawLine(QPointF(17, 17), QPointF(17, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(12, 23, 26, 19), 3, 3); // body
    // The keyhole uses the tile's bottom colour so it reads as a cut through the white body.
    p.setBrush(QColor(0xe0, 0x7b, 0x10));
    p.drawEllipse(QPointF(25, 31), 2.5, 2.5); // keyhole
    p.drawRect(QRectF(24, 31, 2, 6));
}

} // namespace

QImage featureIcon(Feature feature)
{
    QImage image = blank(50, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each enumerator has a routine. A value outside the enum matches no case and returns the
    // empty transparent canvas.
    switch (feature) {
    case Feature::Airdrop: airdrop(p); break;
    case Feature::Anrufe: anrufe(p); break;
    case Feature::Handoff: handoff(p); break;
    case Feature::Hotspot: hotspot(p); break;
    case Feature::ICloudDrive: icloudDrive(p); break;
    case Feature::Metal: metal(p); break;
    case Feature::Sms: sms(p); break;
    case Feature::ApplePay: applePay(p); break;
    case Feature::Siri: siri(p); break;
    case Feature::AutoUnlock: autoUnlock(p); break;
    }
    return image;
}

} // namespace artwork
