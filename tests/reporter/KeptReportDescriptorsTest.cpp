// The kept report's file when every descriptor is taken, in a program of its own: the sanitizers'
// own checks need descriptors.
#include "ForkedChild.h"
#include "StateFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

using namespace KeptReportTests;

// Every descriptor taken after start-up, down to a hard limit: the report still gets its file.
TEST_F(StateFolder, KeptWhenDescriptorsHaveRunOut)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max = 64;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
        while (dup(STDERR_FILENO) >= 0) {
        }
        return KeepOne() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    EXPECT_EQ(Files(root_ / "Zelvanto").size(), 1u);
}
