#include "DebugLog.h"
#include "FakeHost.h"

namespace {

using DebugLogTest = FakeHostTest;

TEST_F(DebugLogTest, WritesTheTextAsOneLineToStandardError)
{
    REALstring message = host->makeString("An unhandled C++ exception occurred.", kREALEncodingASCII);
    testing::internal::CaptureStderr();
    DebugLog(message);
    DebugLog(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An unhandled C++ exception occurred.\n\n");
    EXPECT_EQ(host->references(message), 1);
    host->release(message);
}

} // namespace
