// The kept report's file when every descriptor is taken, in a program of its own: the sanitizers'
// own checks need descriptors.
#include "ForkedChild.h"
#include "StateFolder.h"

#include "reporter/CrashHandoff.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <unistd.h>

using namespace KeptReportTests;

namespace {

// Lowers the descriptor limit to a few and takes every one left; false when the limit stays.
bool TakeEveryDescriptor()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max = 64;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    while (dup(STDERR_FILENO) >= 0) {
    }
    return true;
}

} // namespace

// Every descriptor taken after start-up, down to a hard limit: the report still gets its file.
TEST_F(StateFolder, KeptWhenDescriptorsHaveRunOut)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        if (!TakeEveryDescriptor()) return 2;
        return KeepOne() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    EXPECT_EQ(Files(root_ / "Zelvanto").size(), 1u);
}

// Raw return addresses are readable only beside the code mappings: those are read too.
TEST_F(StateFolder, RawAddressesKeptWithTheirMappingsWhenDescriptorsHaveRunOut)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        if (!TakeEveryDescriptor()) return 2;
        void* const frames[] = {reinterpret_cast<void*>(&TakeEveryDescriptor)};
        return KeptReport::Keep("Signal 11 on Mac OS X", 4242, 17, frames, 1) ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    const std::vector<fs::path> files = Files(root_ / "Zelvanto");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = Contents(files[0]);
    EXPECT_NE(text.find("\nBinary Images:\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" r-xp "), std::string::npos) << text;
}

// Descriptors ran out before the crash hand-over could make its pipes: no report process can start,
// and the crash is kept in a file with its stack.
TEST_F(StateFolder, KeptWhenTheHandOverHadNoDescriptors)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        if (!TakeEveryDescriptor()) return 2;
        CrashHandoff::Prepare("/bin/true");
        CrashHandoff::Report("C++ exception");
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 1) << Describe(outcome);
    const std::vector<fs::path> files = Files(root_ / "Zelvanto");
    ASSERT_EQ(files.size(), 1u) << Describe(outcome);
    const std::string text = Contents(files[0]);
    EXPECT_NE(text.find(": C++ exception\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n0x", text.find("Runtime.ObjectCount: ")), std::string::npos) << "a stack: " << text;
}
