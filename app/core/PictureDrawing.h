#pragma once

#include "ui/Graphics.h"
#include "ui/Picture.h"

// Draws the whole picture scaled into the rectangle.
inline void DrawWholePicture(Graphics& g, const Picture& picture, int x, int y, int width, int height)
{
    g.DrawPicture(picture, x, y, width, height, 0, 0, picture.Width(), picture.Height());
}

// Draws the whole picture scaled into the whole canvas.
inline void DrawWholePicture(Graphics& g, const Picture& picture)
{
    DrawWholePicture(g, picture, 0, 0, g.Width(), g.Height());
}
