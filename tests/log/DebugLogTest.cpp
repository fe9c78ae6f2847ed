/*
 * Checks System::DebugLog through DebugLogCapture: how captures nest, which capture receives which
 * line, mirroring to standard error controlled by ZELVANTO_LOG_STDERR, and the escaping and
 * cutting applied to every line.
 */
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(DebugLog, ACaptureSeesEveryLineAndRestoresTheSinkBefore)
{
    System::DebugLogCapture outer;
    {
        // While inner exists it takes the lines and outer sees none of them; when inner is
        // destroyed, outer gets the sink back.
        System::DebugLogCapture inner;
        System::DebugLog("inner line");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inner line"});
    }
    // The view ends after 10 characters, before the NUL, so only "outer line" is logged.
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
        // The setting is read on the next call; it is unset afterwards so later tests do not
        // mirror.
        setenv("ZELVANTO_LOG_STDERR", setting, 1);
        testing::internal::CaptureStderr();
        System::DebugLog("Zelvanto mirror check");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string(setting) == "1" ? "Zelvanto mirror check\n" : "") << setting;
    }
    unsetenv("ZELVANTO_LOG_STDERR");
}

// Outside text can neither forge a second log line nor make one of megabytes.
TEST(DebugLog, ControlCharactersAreEscapedAndVeryLongTextIsCut)
{
    struct Case {
        std::string text;
        std::string logged;
    };
    // 4095 bytes of a, plus the two-byte ä and "tail", make 4101 bytes. Cutting at 4096 would
    // split the ä, so the cut falls right after the a's. Exactly 4096 bytes pass whole.
    const std::string aaa(4095, 'a');
    const Case cases[] = {
        {"model MacBookPro8,1\nApp.UnhandledException", "model MacBookPro8,1\\nApp.UnhandledException"},
        {"a\rb\tc\x1b[31md\x7f", "a\\rb\\tc\\x1B[31md\\x7F"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"Größe 4,0 GB", "Größe 4,0 GB"},
        {std::string(10u << 20, 'x'), std::string(4096, 'x') + " ... (cut, 10485760 bytes in all)"},
        {aaa + "ä" + "tail", aaa + " ... (cut, 4101 bytes in all)"}, // not inside the "ä"
        {std::string(4096, 'y'), std::string(4096, 'y')},
        // Bytes that are no UTF-8 (a profile's Latin-1 in a library's message, a loader's text)
        // are escaped; well-formed characters of every length pass.
        {"parse error at 'Gr\xF6\xDF"
         "e'",
         "parse error at 'Gr\\xF6\\xDFe'"},
        {"lib\x80\xBF.so: \xC3", "lib\\x80\\xBF.so: \\xC3"},
        {"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xF5", "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80 \\xF5"},
        {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    };
    System::DebugLogCapture capture;
    // Mirroring is on, so standard error and the capture can be compared line for line.
    setenv("ZELVANTO_LOG_STDERR", "1", 1);
    for (const Case& c : cases) {
        capture.Clear();
        testing::internal::CaptureStderr();
        System::DebugLog(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged + "\n");
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{c.logged});
    }
    unsetenv("ZELVANTO_LOG_STDERR");
}

} // namespace
