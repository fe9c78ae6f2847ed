#pragma once

#include <optional>

class QKeyEvent;

// The keyboard: the state of the modifier keys at this moment (not when the current event was
// queued), and which keys press a control.
namespace Keyboard {

bool AsyncAltKey();
// The Mac's Option key is the Alt key here.
inline bool AsyncOptionKey() { return AsyncAltKey(); }

// Holds the Alt key down (true) or up (false) in place of the real keyboard (tests); nullopt
// returns to the keyboard.
void SetAltKeyOverride(std::optional<bool> down);

// Whether a key press presses the focused control: Return or Enter, and Space where withSpace says
// so, without a modifier but the keypad's; with Alt too where withAlt says so (the Option-click).
bool PressesFocusedControl(const QKeyEvent& event, bool withSpace, bool withAlt = false);

} // namespace Keyboard
