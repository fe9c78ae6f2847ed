#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The framework's timer: Action is raised on the event loop every Period milliseconds in mode 2,
// once in mode 1 (the timer then turns itself off), never in mode 0.
class Timer {
public:
    static constexpr int kModeOff = 0;
    static constexpr int kModeSingle = 1;
    static constexpr int kModeMultiple = 2;

    Timer();
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Mode() const { return mode_; }
    // Setting the mode the timer already runs in changes nothing; another mode starts afresh.
    void SetMode(int mode);
    int Period() const { return periodMs_; }
    void SetPeriod(int milliseconds); // a running timer restarts with the new period
    void Reset();                     // the next Action comes a full period from now

    // Runs the bound Action handler.
    virtual void Event_Action();
    std::function<void(Timer&)> Action;

    // A clock of its own for tests: while it is in use, timers started from then on count its time,
    // which passes only by AdvanceVirtualClock, and fire from inside that call in time order.
    static void UseVirtualClock(bool use);
    static void AdvanceVirtualClock(std::int64_t milliseconds);

private:
    class Clock;
    void Restart();
    void Fire();

    int mode_ = kModeOff;
    int periodMs_ = 1000;
    std::unique_ptr<Clock> clock_;
};
