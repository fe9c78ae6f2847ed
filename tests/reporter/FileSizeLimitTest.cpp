// The app and its report process outlive a file-size limit: a write over it fails, as a full disk's
// does, where it would otherwise end the process (a report saved under the limit was lost).

#include "TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The report process started with nothing to report says so on standard error, here a file that
// may hold four bytes: the rest of the message is refused and the process ends as it would anyway.
TEST(FileSizeLimit, AWriteOverTheLimitFailsWithoutEndingTheProcess)
{
    const fs::path executable = TestPaths::Bundle() / "Contents/MacOS/Zelvanto";
    char folder[] = "/tmp/zelvanto-fsize-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path errors = fs::path(folder) / "stderr.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        const rlimit small{4, 4};
        if (out < 0 || in < 0 || dup2(out, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0 ||
            setrlimit(RLIMIT_FSIZE, &small) != 0)
            _exit(127);
        execl(executable.c_str(), executable.c_str(), "--crash-report", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(fs::file_size(errors), 4u);
    fs::remove_all(folder);
}
