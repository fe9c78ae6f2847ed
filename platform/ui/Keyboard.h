#pragma once

#include <functional>

// The keyboard's modifier state at this moment, not as of the event being handled. The Option key of
// the Mac is the Alt key here; both names answer the same.
namespace Keyboard {

bool AsyncOptionKey();
bool AsyncAltKey();

// Replaces where the state comes from (tests); an empty function restores the toolkit's. Returns the
// previous one.
using OptionKeyState = std::function<bool()>;
OptionKeyState SetOptionKeyState(OptionKeyState state);

} // namespace Keyboard
