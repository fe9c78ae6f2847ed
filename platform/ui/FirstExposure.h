#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <functional>
#include <utility>

// Runs a function once, right after a window's next expose has been handled: the moment its content
// was first painted on screen after show(). Qt alone, so that the bare benchmark windows take the
// moment the same way as the app's windows.
class FirstExposure final : public QObject {
public:
    static void Watch(QWindow* window, std::function<void()> then)
    {
        if (window) window->installEventFilter(new FirstExposure(window, std::move(then)));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !window_->isExposed()) return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event); // the window paints and flushes its content here
        deleteLater();
        then_();
        return true;
    }

private:
    FirstExposure(QWindow* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then))
    {
    }

    QWindow* window_;
    std::function<void()> then_;
};
