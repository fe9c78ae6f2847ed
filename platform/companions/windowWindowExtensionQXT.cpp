#include "Member.h"
#include "Registrations.h"

#include "ui/Window.h"
#include "ui/WindowObject.h"

using namespace Companion;

namespace {

// The profile's factor when it sets one, else that of the screen the window is on. The app passes
// the window's host object (Window::HostObject).
double BackingScaleFactor(REALobject w)
{
    if (const auto factor = Mac().backingScaleFactor()) return *factor;
    auto* object = dynamic_cast<WindowObject*>(w);
    Window* window = object ? object->Target() : nullptr;
    if (!window) throw NilObjectException("The window is nil");
    return window->BackingScaleFactor();
}

} // namespace

void Companion::RegisterWindowExtension()
{
    Add<zelvanto::machine::companion::kBackingScaleFactor, BackingScaleFactor>();
}
