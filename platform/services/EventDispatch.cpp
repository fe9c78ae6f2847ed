/*
 * One process-wide dispatcher sits behind a mutex; Raise copies it under the lock and calls it
 * after releasing it, so a handler may Install or Raise again without deadlocking.
 */
#include "EventDispatch.h"

#include "log/DebugLog.h"

#include <exception>
#include <mutex>
#include <string>

namespace {
std::mutex gMutex;
EventDispatch::Dispatcher gDispatcher;
} // namespace

void EventDispatch::Install(Dispatcher dispatcher)
{
    std::lock_guard lock(gMutex);
    gDispatcher = std::move(dispatcher);
}

void EventDispatch::Raise(const std::function<void()>& handler) noexcept
{
    Dispatcher dispatcher;
    {
        std::lock_guard lock(gMutex);
        dispatcher = gDispatcher;
    }
    // Raise is noexcept: whatever escapes the dispatcher or the handler is logged here.
    try {
        if (dispatcher) dispatcher(handler);
        else handler();
    } catch (const std::exception& e) {
        System::DebugLog(std::string("Unhandled exception in an event: ") + e.what());
    } catch (...) {
        System::DebugLog("Unhandled exception in an event");
    }
}
