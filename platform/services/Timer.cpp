#include "Timer.h"

#include "EventDispatch.h"

#include <QTimer>

#include <algorithm>

class Timer::Clock {
public:
    QTimer timer;
};

Timer::Timer() : clock_(std::make_unique<Clock>())
{
    QObject::connect(&clock_->timer, &QTimer::timeout, &clock_->timer, [this] {
        if (mode_ == kModeSingle) SetMode(kModeOff);
        EventDispatch::Raise([this] { Event_Action(); });
    });
}

Timer::~Timer() = default;

void Timer::SetMode(int mode)
{
    mode = std::clamp(mode, kModeOff, kModeMultiple);
    if (mode == mode_) return;
    mode_ = mode;
    Restart();
}

void Timer::SetPeriod(int milliseconds)
{
    periodMs_ = std::max(milliseconds, 0);
    if (mode_ != kModeOff) Restart();
}

void Timer::Reset()
{
    if (mode_ != kModeOff) Restart();
}

void Timer::Restart()
{
    clock_->timer.stop();
    if (mode_ == kModeOff) return;
    clock_->timer.setSingleShot(mode_ == kModeSingle);
    clock_->timer.start(periodMs_);
}
