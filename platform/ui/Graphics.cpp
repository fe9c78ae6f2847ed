#include "Graphics.h"

#include "Picture.h"
#include "WidgetColour.h"

#include <QPixmap>
#include <QPainter>
#include <QSizeF>
#include <QTransform>

Graphics::Graphics(QPainter& painter, int width, int height) : painter_(painter), width_(width), height_(height) {}

void Graphics::FillRect(int x, int y, int width, int height)
{
    painter_.fillRect(x, y, width, height, ToQColor(foreColor_));
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                           int sourceWidth, int sourceHeight)
{
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target(x, y, width, height), source(sourceX, sourceY, sourceWidth, sourceHeight);
    // A whole picture drawn smaller than it is comes from a copy at the size it has on the screen.
    // The world transform is the drawing's own; the device's pixels per point come on top of it.
    const QSize deviceSize = (QSizeF(width, height) * painter_.device()->devicePixelRatio()).toSize();
    const QSize pictureSize(picture.Width(), picture.Height());
    if (source == QRect(QPoint(0, 0), pictureSize) && !deviceSize.isEmpty() && deviceSize != pictureSize &&
        deviceSize.boundedTo(pictureSize) == deviceSize &&
        painter_.worldTransform().type() <= QTransform::TxTranslate) {
        painter_.drawPixmap(target, picture.RenderingAt(deviceSize));
    } else {
        painter_.drawPixmap(target, picture.Rendering(), source);
    }
    painter_.restore();
}

void Graphics::DrawPicture(const Picture& picture, int x, int y)
{
    painter_.drawPixmap(QPoint(x, y), picture.Rendering());
}
