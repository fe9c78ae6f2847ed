#include "DebugLog.h"
#include "FakeHost.h"

#include <string>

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

// A library's message comes from outside too: it is written by the host's rule, so it can neither
// forge a second line nor make one of megabytes.
TEST_F(DebugLogTest, WritesByTheHostsRuleForLogLines)
{
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"rescue\nApp.UnhandledException\x1b[31m", "rescue\\nApp.UnhandledException\\x1B[31m"},
        {"Größe\t4,0 GB", "Größe\\t4,0 GB"},
        {std::string(5000, 'x'), std::string(4096, 'x') + " ... (cut, 5000 bytes in all)"},
    };
    for (const auto& c : cases) {
        REALstring message = host->makeString(c.text, kREALEncodingUTF8);
        testing::internal::CaptureStderr();
        DebugLog(message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written + "\n");
        host->release(message);
    }
}

} // namespace
