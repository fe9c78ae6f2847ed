#include "CompanionTexts.h"
#include "Member.h"
#include "Registrations.h"

#include "ui/Window.h"

using namespace Companion;

namespace {

// The profile's factor when it sets one, else that of the screen the window is on.
double BackingScaleFactor(Window* window)
{
    if (const auto factor = Mac().backingScaleFactor()) return *factor;
    if (!window) throw NilObjectException("The window is nil");
    return window->BackingScaleFactor();
}

} // namespace

void Companion::RegisterWindowExtension()
{
    Add<CompanionTexts::kBackingScaleFactor, BackingScaleFactor>();
}
