#pragma once

#include "ui/Canvas.h"

// A feature icon: takes the backdrop its window gave it at creation as its picture when it opens,
// and paints that scaled to the canvas.
class IconCanvas : public Canvas {
public:
    using Canvas::Canvas;

    PictureRef pic;

    void Event_Open() override;
    void Event_Paint(Graphics& g) override;
};
