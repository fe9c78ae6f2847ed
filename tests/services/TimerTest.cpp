/*
 * Checks Timer both on the Qt event loop and on its virtual clock. CountingTimer counts its
 * firings in Event_Action and switches itself off after stopAfter of them, while RunLoopFor pumps
 * the event loop for a span of wall-clock time so that real timers get to fire. The virtual-clock
 * test instead sets Action callbacks, moves time forward only through AdvanceVirtualClock, and
 * switches the virtual clock off before it ends.
 */
#include "services/Timer.h"

#include "CoreApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class CountingTimer : public Timer {
public:
    int actions = 0;
    // With the default of zero the check never matches, because actions is at least 1 once it is
    // compared, so the timer fires until something else turns it off.
    int stopAfter = 0;
    void Event_Action() override
    {
        ++actions;
        if (actions == stopAfter) SetMode(kModeOff);
    }
};

void RunLoopFor(int milliseconds)
{
    // processEvents is given at most 5 ms per call, so the elapsed time is checked often.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(TimerTest, SingleMultipleAndOff)
{
    CoreApp();
    CountingTimer single;
    single.SetPeriod(10);
    single.SetMode(Timer::kModeSingle);
    RunLoopFor(100);
    EXPECT_EQ(single.actions, 1);
    // At a period of 10 ms, single mode fires once within 100 ms and then leaves the timer off.
    EXPECT_EQ(single.Mode(), Timer::kModeOff);

    CountingTimer multiple;
    multiple.SetPeriod(10);
    multiple.stopAfter = 3;
    multiple.SetMode(Timer::kModeMultiple);
    RunLoopFor(150);
    // Three firings take about 30 ms, so the rest of the 150 ms shows that switching off from
    // inside Event_Action holds.
    EXPECT_EQ(multiple.actions, 3);

    CountingTimer off;
    off.SetPeriod(10);
    off.SetMode(Timer::kModeMultiple);
    off.SetMode(Timer::kModeOff);
    RunLoopFor(50);
    EXPECT_EQ(off.actions, 0);
}

} // namespace

// On the virtual clock timers fire only as its time is advanced, in the order they fall due.
TEST(TimerTest, VirtualClockFiresInTimeOrder)
{
    CoreApp();
    Timer::UseVirtualClock(true);
    std::vector<std::string> fired;
    Timer slow, fast, single;
    slow.Action = [&](Timer&) { fired.push_back("slow"); };
    fast.Action = [&](Timer&) { fired.push_back("fast"); };
    single.Action = [&](Timer&) { fired.push_back("single"); };
    slow.SetPeriod(300);
    slow.SetMode(Timer::kModeMultiple);
    fast.SetPeriod(200);
    fast.SetMode(Timer::kModeMultiple);
    single.SetPeriod(250);
    single.SetMode(Timer::kModeSingle);
    Timer::AdvanceVirtualClock(199);
    EXPECT_TRUE(fired.empty());
    Timer::AdvanceVirtualClock(401); // now 600
    // The due times up to 600 are fast 200, single 250, slow 300 and fast 400, then slow and fast
    // both at 600, where slow comes first.
    EXPECT_EQ(fired, (std::vector<std::string>{"fast", "single", "slow", "fast", "slow", "fast"}));
    EXPECT_EQ(single.Mode(), Timer::kModeOff);
    fired.clear();
    fast.SetMode(Timer::kModeOff);
    slow.Reset(); // due 300 from now
    // 299 leaves slow one unit short of being due, and the next single unit reaches it.
    Timer::AdvanceVirtualClock(299);
    EXPECT_TRUE(fired.empty());
    Timer::AdvanceVirtualClock(1);
    EXPECT_EQ(fired, std::vector<std::string>{"slow"});
    // Switched back so that later tests in the process run on the real clock.
    Timer::UseVirtualClock(false);
}
