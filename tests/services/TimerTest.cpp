#include "services/Timer.h"

#include "CoreApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

class CountingTimer : public Timer {
public:
    int actions = 0;
    int stopAfter = 0;
    void Event_Action() override
    {
        ++actions;
        if (actions == stopAfter) SetMode(kModeOff);
    }
};

void RunLoopFor(int milliseconds)
{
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
    EXPECT_EQ(single.Mode(), Timer::kModeOff);

    CountingTimer multiple;
    multiple.SetPeriod(10);
    multiple.stopAfter = 3;
    multiple.SetMode(Timer::kModeMultiple);
    RunLoopFor(150);
    EXPECT_EQ(multiple.actions, 3);

    CountingTimer off;
    off.SetPeriod(10);
    off.SetMode(Timer::kModeMultiple);
    off.SetMode(Timer::kModeOff);
    RunLoopFor(50);
    EXPECT_EQ(off.actions, 0);
}

} // namespace
