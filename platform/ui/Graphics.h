#pragma once

#include "Color.h"

class Picture;
class QPainter;

// What a canvas's Paint event draws with. It is valid only during that event.
class Graphics {
public:
    Graphics(QPainter& painter, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetForeColor(Color colour) { foreColor_ = colour; }

    void FillRect(int x, int y, int width, int height);
    // The picture's source area scaled into the destination area.
    void DrawPicture(const Picture& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight);
    // The whole picture at its own size.
    void DrawPicture(const Picture& picture, int x, int y);

private:
    QPainter& painter_;
    int width_;
    int height_;
    Color foreColor_;
};
