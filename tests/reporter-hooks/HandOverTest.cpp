// The hand-over a report process reads from the crashed process: anything else is refused.
#include "reporter/CrashedProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(HandOver, ReadsIdReasonCountAndStack)
{
    const auto crashed = CrashedProcess::Parse("4242\nSignal 11 on Mac OS X\n17\n/a(f+0x1)[0x2]\n/b(+0x3)[0x4]\n");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(crashed->processId, 4242);
    EXPECT_EQ(crashed->reason, "Signal 11 on Mac OS X");
    EXPECT_EQ(crashed->objectCount, 17);
    EXPECT_EQ(crashed->stack, (std::vector<std::string>{"/a(f+0x1)[0x2]", "/b(+0x3)[0x4]"}));

    const auto bare = CrashedProcess::Parse("7\nC++ exception\n0");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->stack.empty());
}

TEST(HandOver, RefusesWhatIsNoHandOver)
{
    const char* const refused[] = {
        "", "\n", "abc\nSignal 11 on Mac OS X\n1\n", "0\nSignal 11 on Mac OS X\n1\n", "-5\nSignal 11 on Mac OS X\n1\n",
        "12 \nSignal 11 on Mac OS X\n1\n", "99999999999999999999\nSignal 11 on Mac OS X\n1\n", "12\n\n1\n",
        "12\nSignal 11 on Mac OS X\n", "12\nSignal 11 on Mac OS X\nmany\n",
    };
    for (const char* text : refused) EXPECT_FALSE(CrashedProcess::Parse(text)) << "'" << text << "'";
}

} // namespace
