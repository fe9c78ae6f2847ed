#pragma once
// Shared set-up for tests that need the toolkit: one application, and no window left open after a test.

#include "ui/Application.h"
#include "ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

inline void StartToolkit()
{
    static int argc = 1;
    static char name[] = "zelvanto-test";
    static char* argv[] = {name, nullptr};
    Application::InitialiseToolkit(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

// Closes every open window and lets the event loop release them. A window whose closing quits the
// application leaves no quit pending for the next test.
inline void CloseAllWindows()
{
    for (const auto& window : Window::OpenWindows()) window->Close();
    Application::CancelPendingQuit();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
