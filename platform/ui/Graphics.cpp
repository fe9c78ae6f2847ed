#include "Graphics.h"

#include "Picture.h"
#include "WidgetColour.h"

#include <QPixmap>
#include <QPainter>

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
    painter_.drawPixmap(QRect(x, y, width, height), picture.Rendering(),
                        QRect(sourceX, sourceY, sourceWidth, sourceHeight));
    painter_.restore();
}

void Graphics::DrawPicture(const Picture& picture, int x, int y)
{
    painter_.drawPixmap(QPoint(x, y), picture.Rendering());
}
