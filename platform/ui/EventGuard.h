#pragma once

#include <exception>
#include <functional>

// Every event the framework raises in application code runs inside Dispatch, so that no exception
// crosses Qt's event loop. A RuntimeException that escapes goes to the application's
// Event_UnhandledException (after the paint has finished, when raised while painting); when that does
// not report it handled, the application quits with exit code 1. Any other exception ends the process
// through std::terminate, where the C++ runtime's terminate handler sees it.
namespace EventGuard {

enum class Context { Event, Paint };

void Dispatch(const std::function<void()>& handler, Context context = Context::Event) noexcept;

// Hands an escaped RuntimeException (as caught) to the application now.
void DeliverUnhandled(std::exception_ptr error) noexcept;

} // namespace EventGuard
