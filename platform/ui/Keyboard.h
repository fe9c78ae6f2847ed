#pragma once

// The keyboard's modifier state at this moment, asked of the window system, not as of the event being
// handled. The Option key of the Mac is the Alt key here; both names answer the same.
namespace Keyboard {

bool AsyncOptionKey();
bool AsyncAltKey();

} // namespace Keyboard
