// The hand-over a report process reads from the crashed process: anything else is refused.
#include "report_text/CrashedProcess.h"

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
        "",
        "\n",
        "abc\nSignal 11 on Mac OS X\n1\n",
        "0\nSignal 11 on Mac OS X\n1\n",
        "-5\nSignal 11 on Mac OS X\n1\n",
        "12 \nSignal 11 on Mac OS X\n1\n",
        "99999999999999999999\nSignal 11 on Mac OS X\n1\n",
        "12\n\n1\n",
        "12\nSignal 11 on Mac OS X\n",
        "12\nSignal 11 on Mac OS X\nmany\n",
    };
    for (const char* text : refused) EXPECT_FALSE(CrashedProcess::Parse(text)) << "'" << text << "'";
}

// No more than the writer can send: its frames, its line length, its pipe's bytes.
TEST(HandOver, KeepsNoMoreThanTheWriterCanSend)
{
    const std::string lead = "12\nSignal 11 on Mac OS X\n1\n";
    const auto many = CrashedProcess::Parse(lead + std::string(4000000, '\n'));
    ASSERT_TRUE(many);
    EXPECT_EQ(many->stack.size(), static_cast<std::size_t>(CrashedProcess::kMaxFrames));

    const auto longLine = CrashedProcess::Parse(lead + std::string(100000, 'f') + "\nnext\n");
    ASSERT_TRUE(longLine);
    ASSERT_EQ(longLine->stack.size(), 2U);
    EXPECT_EQ(longLine->stack[0].size(), CrashedProcess::kMaxLineBytes);
    EXPECT_EQ(longLine->stack[1], "next");
}

// An endless stream, of empty frames or of one endless line, is read only so far.
TEST(HandOver, ReadsAnEndlessStreamOnlySoFar)
{
    for (const char filler : {'\n', 'f'}) {
        const std::string lead = "12\nSignal 11 on Mac OS X\n1\n";
        std::size_t offered = 0;
        const auto crashed = CrashedProcess::Read([&](char* buffer, std::size_t size) {
            for (std::size_t i = 0; i < size; ++i) buffer[i] = offered + i < lead.size() ? lead[offered + i] : filler;
            offered += size;
            return size;
        });
        ASSERT_TRUE(crashed);
        EXPECT_LE(offered, CrashedProcess::kMaxBytes);
        EXPECT_LE(crashed->stack.size(), static_cast<std::size_t>(CrashedProcess::kMaxFrames));
        for (const std::string& frame : crashed->stack) EXPECT_LE(frame.size(), CrashedProcess::kMaxLineBytes);
    }
}

} // namespace
