#pragma once

#include "ui/Canvas.h"

#include <string>

// The header banner: the banner picture at 640 x 58, black to its right when the window is wider,
// and a click opens the publisher's home page; it takes the focus, so the keyboard opens it too.
class KolmeraCanvas : public Canvas {
public:
    KolmeraCanvas(Window& owner, std::string name, int index = -1);

    void Event_Open() override;
    void Event_Paint(Graphics& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
};
