/*
 * Drives each Timer from its QTimer or, while tests use it, from a shared virtual clock. Restart
 * is the one place that clears a timer's pending state and schedules it anew from mode_ and
 * periodMs_, either by starting the QTimer or by recording a virtualDue time and joining the
 * clock's list. Both paths end in Fire, which turns a single-shot timer off before raising Action
 * through EventDispatch. AdvanceVirtualClock repeatedly takes the earliest due timer up to the
 * target time, so timers fire in due order.
 */
#include "Timer.h"

#include "EventDispatch.h"

#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The virtual clock: its time, and the timers counting it.
struct VirtualClock {
    bool inUse = false;
    std::int64_t now = 0;
    std::vector<Timer*> timers;
};

VirtualClock& Virtual()
{
    static VirtualClock clock;
    return clock;
}

} // namespace

class Timer::Clock {
public:
    QTimer timer;
    std::optional<std::int64_t> virtualDue; // set while the timer runs on the virtual clock
};

Timer::Timer() : clock_(std::make_unique<Clock>())
{
    QObject::connect(&clock_->timer, &QTimer::timeout, &clock_->timer, [this] { Fire(); });
}

Timer::~Timer()
{
    auto& timers = Virtual().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::SetMode(int mode)
{
    // Out-of-range modes are clamped: -1 becomes off and 5 becomes multiple.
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

void Timer::Event_Action()
{
    if (Action) Action(*this);
}

void Timer::Fire()
{
    // Turned off before the handler runs, so a handler that sets the mode again starts the timer
    // afresh.
    if (mode_ == kModeSingle) SetMode(kModeOff);
    EventDispatch::Raise([this] { Event_Action(); });
}

void Timer::Restart()
{
    clock_->timer.stop();
    clock_->virtualDue.reset();
    auto& timers = Virtual().timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    if (mode_ == kModeOff) return;
    if (Virtual().inUse) {
        clock_->virtualDue = Virtual().now + periodMs_;
        timers.push_back(this);
        return;
    }
    clock_->timer.setSingleShot(mode_ == kModeSingle);
    clock_->timer.start(periodMs_);
}

void Timer::UseVirtualClock(bool use)
{
    Virtual().inUse = use;
    if (!use) Virtual().timers.clear();
}

void Timer::AdvanceVirtualClock(std::int64_t milliseconds)
{
    VirtualClock& clock = Virtual();
    const std::int64_t end = clock.now + std::max<std::int64_t>(milliseconds, 0);
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : clock.timers)
            if (*timer->clock_->virtualDue <= end && (!next || *timer->clock_->virtualDue < *next->clock_->virtualDue))
                next = timer;
        if (!next) break;
        clock.now = *next->clock_->virtualDue;
        // A repeating timer is due again a period later (at least 1 ms, so time moves on).
        if (next->mode_ == kModeMultiple) next->clock_->virtualDue = clock.now + std::max(next->periodMs_, 1);
        else {
            next->clock_->virtualDue.reset();
            // Removed before Fire, so a handler that restarts the timer adds it back only once.
            clock.timers.erase(std::find(clock.timers.begin(), clock.timers.end(), next));
        }
        next->Fire();
    }
    clock.now = end;
}
