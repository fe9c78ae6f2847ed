#pragma once

#include <functional>

// How the services raise their events (a shell's Completed, a timer's Action) in application code.
// The user interface installs its event guard; until then a handler runs directly, and an exception
// that escapes it is logged, so none ever crosses the event loop.
namespace EventDispatch {

using Dispatcher = std::function<void(const std::function<void()>& handler)>;

void Install(Dispatcher dispatcher); // an empty one restores the default
void Raise(const std::function<void()>& handler) noexcept;

} // namespace EventDispatch
