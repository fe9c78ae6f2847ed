#pragma once

#include "Control.h"
#include "Picture.h"

#include <functional>
#include <string>

class Graphics;

// A control that the application paints. The backdrop, when set, is drawn at the top-left corner
// before the Paint event. A MouseDown that returns true takes the click: the MouseUp comes to it.
// Assistive technology presses a canvas as a click at its centre would. A canvas that accepts the
// focus is one the user can press: Tab reaches it, Space or Return press it as that click, and
// assistive technology calls it a button; any other with a name is told as an image.
class Canvas : public Control {
public:
    Canvas(Window& owner, std::string name, int index = -1);
    ~Canvas() override;

    const PictureRef& Backdrop() const { return backdrop_; }
    void SetBackdrop(PictureRef picture);

    void SetAcceptFocus(bool accept);

    // Asks for a repaint of the whole canvas.
    void Invalidate(bool eraseBackground = true);

    virtual void Event_Paint(Graphics& g);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseUp(int x, int y);

    // Handlers a window binds; each receives the canvas.
    std::function<void(Canvas&, Graphics&)> Paint;
    std::function<bool(Canvas&, int x, int y)> MouseDown;
    std::function<void(Canvas&, int x, int y)> MouseUp;
    // What assistive technology tells of the canvas beside its name (its description), asked each
    // time it is read, so that it follows what the window shows.
    std::function<std::string(const Canvas&)> Describe;

private:
    class Surface;
    class Accessible;
    Surface* surface_;
    PictureRef backdrop_;
};
