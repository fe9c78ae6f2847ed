#pragma once

#include "ui/Canvas.h"

// The title lettering: sizes itself to the standard picture when it opens, and paints the
// high-resolution picture on screens with a backing scale factor above 1.0. A missing picture or
// window raises NilObjectException from the event.
class SchriftZKCanvas : public Canvas {
public:
    using Canvas::Canvas;

    void Event_Paint(Graphics& g) override;
    void Event_Open() override;
};
