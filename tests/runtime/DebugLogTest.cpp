/*
 * Checks that DebugLogCapture objects nest, each collecting the lines logged while it is the
 * newest and giving the sink back when destroyed, and that lines are copied to standard error only
 * while ZELVANTO_LOG_STDERR is "1".
 */
#include "services/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DebugLog, ACaptureSeesEveryLineAndRestoresTheSinkBefore)
{
    System::DebugLogCapture outer;
    {
        System::DebugLogCapture inner;
        System::DebugLog("inner line");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inner line"});
    }
    // The view is 10 characters, "outer line", so the NUL and tail are never passed; "inner line"
    // is absent from outer, so a nested capture keeps lines from the outer one.
    System::DebugLog(std::string_view("outer line\0tail", 10));
    EXPECT_EQ(outer.Lines(), std::vector<std::string>{"outer line"});
    EXPECT_TRUE(outer.Contains("outer"));
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

TEST(DebugLog, LinesAreMirroredToStandardErrorOnlyWhenAsked)
{
    System::DebugLogCapture capture;
    for (const char* setting : {"1", "0"}) {
        setenv("ZELVANTO_LOG_STDERR", setting, 1);
        testing::internal::CaptureStderr();
        System::DebugLog("Zelvanto mirror check");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string(setting) == "1" ? "Zelvanto mirror check\n" : "") << setting;
    }
    unsetenv("ZELVANTO_LOG_STDERR");
}

} // namespace
