#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

class Window;

// The host object (class "Window") that stands for a window where a plug-in member takes one
// ("extends w as window"). It does not keep the window alive: Target is nullptr once the window is gone.
class WindowObject : public Object {
public:
    static Ref<WindowObject> Make(Window& window);

    Window* Target() const { return window_; }
    void Forget() { window_ = nullptr; }

private:
    Window* window_ = nullptr;
};
