#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

// Passes a change on at once, then at most once an interval: what a page can repeat without end (a
// title set in a loop) costs neither the log nor the window system more than that. The last change
// is always passed on, at the end of the interval it came in.
class Throttle {
public:
    Throttle(std::chrono::milliseconds interval, std::function<void()> pass) : pass_(std::move(pass))
    {
        timer_.setSingleShot(true);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!pending_) return;
            pending_ = false;
            Pass();
        });
    }

    void Changed()
    {
        if (timer_.isActive()) pending_ = true;
        else Pass();
    }

private:
    void Pass()
    {
        timer_.start();
        pass_();
    }

    std::function<void()> pass_;
    QTimer timer_;
    bool pending_ = false;
};
