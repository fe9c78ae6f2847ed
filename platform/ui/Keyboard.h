#pragma once

#include <optional>

// The state of the modifier keys at this moment (not when the current event was queued).
namespace Keyboard {

bool AsyncAltKey();
// The Mac's Option key is the Alt key here.
inline bool AsyncOptionKey() { return AsyncAltKey(); }

// Holds the Alt key down (true) or up (false) in place of the real keyboard (tests); nullopt
// returns to the keyboard.
void SetAltKeyOverride(std::optional<bool> down);

} // namespace Keyboard
