/*
 * Runs application handlers so that only RuntimeException reaches the application. Dispatch
 * catches it as an exception_ptr and hands it to DeliverUnhandled, deferred to the event loop when
 * caught during a paint. DeliverUnhandled rethrows it to offer it to the application object, then
 * logs it and quits with code 1 when it is not handled.
 */
#include "EventGuard.h"

#include "Application.h"

#include "runtime/Exceptions.h"
#include "log/DebugLog.h"

#include <QCoreApplication>
#include <QTimer>

namespace EventGuard {

void Dispatch(const std::function<void()>& handler, Context context) noexcept
{
    try {
        handler();
    } catch (const RuntimeException&) {
        std::exception_ptr error = std::current_exception();
        if (context == Context::Paint && QCoreApplication::instance()) {
            // The handler may open windows or dialogs, which must not happen inside a paint.
            QTimer::singleShot(0, QCoreApplication::instance(), [error] { DeliverUnhandled(error); });
        } else {
            DeliverUnhandled(error);
        }
    } catch (...) {
        std::terminate();
    }
}

void DeliverUnhandled(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (RuntimeException& e) {
        bool handled = false;
        Application* app = Application::Current();
        // A RuntimeException thrown by the application's own handler is logged and counts as not
        // handled, so the application still quits.
        try {
            handled = app && app->Event_UnhandledException(e);
        } catch (const RuntimeException& again) {
            System::DebugLog("UnhandledException raised " + again.ClassName() + ": " + again.Message());
        }
        if (!handled) {
            System::DebugLog("An exception of class " + e.ClassName() + " was not handled (" + e.Message() +
                             "). The application must shut down.");
            Application::Quit(1);
        }
    } catch (...) {
        std::terminate();
    }
}

} // namespace EventGuard
