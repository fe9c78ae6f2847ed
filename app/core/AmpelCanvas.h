#pragma once

#include "ui/Canvas.h"

// A traffic light: shows the bar picture a test gives it (red, yellow or green), scaled to the canvas.
// Tests compare Image with the bundle's bar pictures by identity.
class AmpelCanvas : public Canvas {
public:
    using Canvas::Canvas;

    const PictureRef& Image() const { return mImage; }
    // Stores the picture and repaints, also when it is the picture already shown.
    void SetImage(PictureRef picture);

    void Event_Open() override;
    void Event_Paint(Graphics& g) override;

private:
    PictureRef mImage;
};
