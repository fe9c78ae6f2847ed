#pragma once

#include "ui/Canvas.h"

#include <string>

// A traffic light: shows the bar picture a test gives it (red, yellow or green), scaled to the canvas.
// Tests compare Image with the bundle's bar pictures by identity. A screen reader names it by its
// row, its colour and what that means ("CPU: Ampel grün, kompatibel").
class AmpelCanvas : public Canvas {
public:
    using Canvas::Canvas;

    const PictureRef& Image() const { return mImage; }
    // Stores the picture and repaints, also when it is the picture already shown.
    void SetImage(PictureRef picture);

    // The row the light rates, as its name says it.
    void SetRowName(std::string row);
    // The colour in words and what it means ("Ampel grün, kompatibel"); empty while no bar is shown.
    std::string Rating() const;

    void Event_Open() override;
    void Event_Paint(Graphics& g) override;

private:
    void Name();

    PictureRef mImage;
    std::string row_;
};
