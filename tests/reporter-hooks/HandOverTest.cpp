// The hand-over a report process reads from the crashed process: anything else is refused.
#include "report_text/CrashedProcess.h"

#include "report_text/FrameNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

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

// Raw frames, then after an empty line the plug-in that was loading and the code mappings.
TEST(HandOver, ReadsTheLoadingPlugInAndTheMappings)
{
    const std::string map = "7f0000000000-7f0000001000 r-xp 00002000 08:01 42 /usr/lib/x.so";
    const auto crashed = CrashedProcess::Parse("9\nSignal 6 on Mac OS X\n1\n[0x7f0000000010]\n[0x2]\n\n"
                                               "Loading plug-in Faulty.so\n" +
                                               map + "\n");
    ASSERT_TRUE(crashed);
    EXPECT_EQ(crashed->stack, (std::vector<std::string>{"[0x7f0000000010]", "[0x2]"}));
    EXPECT_EQ(crashed->loadingPlugin, "Faulty.so");
    EXPECT_EQ(crashed->Context(), "Loading plug-in Faulty.so");
    EXPECT_EQ(crashed->mappings, std::vector<std::string>{map});

    const auto none = CrashedProcess::Parse("9\nSignal 6 on Mac OS X\n1\n[0x2]\n\n" + map + "\n");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Context(), "");
    EXPECT_EQ(none->mappings.size(), 1U);
}

// The code mappings of this process, as a crashed process hands them over.
std::vector<std::string> OwnCodeMappings()
{
    std::vector<std::string> lines;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(" r-xp ") != std::string::npos) lines.push_back(line);
    return lines;
}

std::string Raw(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "[%p]", address);
    return text;
}

// What follows the file's name: "(symbol+0x…) [0x…]".
std::string AfterTheFile(const std::string& line) { return line.substr(std::min(line.find('('), line.size())); }

// The report process names a frame as the C library's backtrace_symbols names it in the crashed
// process, from the dynamic symbols (libc has no others).
TEST(FrameNames, NameFramesAsTheCLibraryDoes)
{
    const void* const addresses[] = {reinterpret_cast<const char*>(&getpid) + 3,
                                     reinterpret_cast<const char*>(&getppid) + 1,
                                     reinterpret_cast<const char*>(&std::abort)};
    for (const void* address : addresses) {
        char** expected = backtrace_symbols(const_cast<void**>(&address), 1);
        ASSERT_NE(expected, nullptr);
        const std::vector<std::string> named = FrameNames::Name({Raw(address)}, OwnCodeMappings());
        ASSERT_EQ(named.size(), 1U);
        EXPECT_EQ(AfterTheFile(named[0]), AfterTheFile(expected[0])) << named[0] << " / " << expected[0];
        EXPECT_NE(named[0].find("libc.so.6("), std::string::npos) << named[0];
        std::free(expected);
    }
}

// Frames that cannot be named stay as they came; nothing read from a damaged file names anything.
TEST(FrameNames, WhatCannotBeNamedStaysRaw)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("frames-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "text.so") << "no ELF file at all\n";
    std::filesystem::copy_file("/proc/self/exe", folder / "cut.so");
    std::filesystem::resize_file(folder / "cut.so", 200);
    const auto map = [](const std::string& path) { return "10000-20000 r-xp 00000000 08:01 42 " + path; };
    struct Case {
        std::string frame;
        std::vector<std::string> mappings;
    };
    const Case cases[] = {
        {"/lib/x.so(f+0x1) [0x10010]", {map("/proc/self/exe")}}, // named already
        {"[0x10010]", {}},                                       // no mapping
        {"[0x30000]", {map("/proc/self/exe")}},                  // outside every mapping
        {"[0x10010]", {map((folder / "missing.so").string())}},
        {"[0x10010]", {map((folder / "text.so").string())}},
        {"[0x10010]", {map((folder / "cut.so").string())}},
        {"[0x10010]", {"10000-20000 r-xp"}},                      // a damaged line
        {"[0x10010]", {"20000-10000 r-xp 00000000 08:01 42 /x"}}, // an empty range
        {"[0x10010]", {"10000-20000 r-xp 00000000 08:01 42 [vdso]"}},
        {"[0xZZ]", {map("/proc/self/exe")}},
        {"[0x]", {map("/proc/self/exe")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + (c.mappings.empty() ? std::string() : " in " + c.mappings[0]));
        EXPECT_EQ(FrameNames::Name({c.frame}, c.mappings), std::vector<std::string>{c.frame});
    }
    std::filesystem::remove_all(folder);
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
    std::string frames;
    for (int i = 0; i < 400000; ++i) frames += "[0x1]\n";
    const auto many = CrashedProcess::Parse(lead + frames);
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
    for (const char filler : {'\n', 'f', '7'}) {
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
        EXPECT_LE(crashed->mappings.size(), CrashedProcess::kMaxMappings);
        for (const std::string& frame : crashed->stack) EXPECT_LE(frame.size(), CrashedProcess::kMaxLineBytes);
    }
}

} // namespace
