#pragma once
// Shared set-up for tests that need the toolkit: one application, and no window left open after a test.

#include "ui/Application.h"
#include "ui/Graphics.h"
#include "ui/Picture.h"
#include "ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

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

// The colour at (x, y) when picture is drawn at the origin of a black surface of its size.
inline QRgb DrawnPixel(const Picture& picture, int x, int y)
{
    QImage target(picture.Width(), picture.Height(), QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter painter(&target);
    Graphics g(painter, target.width(), target.height());
    g.DrawPicture(picture, 0, 0);
    painter.end();
    return target.pixel(x, y);
}
