// The kept report's file, written as the crash path writes it: in forked children, since what it
// prepares is prepared once per process.
#include "ForkedChild.h"
#include "StateFolder.h"

#include "report_text/BugReportText.h"
#include "reporter/KeptReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace KeptReportTests;

namespace {

// The report's lines as the form's MakeReport gives them, each ended as Save... ends it.
std::string AsSaved(const std::string& details)
{
    BugReportText::FormFields fields;
    fields.reason = std::string(BugReportText::kCrashReasonLead) + "Signal 11 on Mac OS X";
    fields.details = details;
    std::string text;
    for (const std::string& line : BugReportText::ReportLines(fields)) text += line + "\n";
    return text;
}

} // namespace

// Folders that are not there yet are made, private to the user; the report is the form's layout
// with what was handed over, in a file named by the app, the date and the crashed process.
TEST_F(StateFolder, MakesTheFolderAndWritesTheReportAsSaveWould)
{
    const fs::path state = root_ / "not" / "there";
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        KeptReport::Prepare();
        return KeepOne() ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    const std::vector<fs::path> files = Files(state / "Zelvanto");
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"([A-Za-z_]+_20\d\d-\d\d-\d\d-\d{6}_4242\.txt)"))) << name;
    EXPECT_EQ(fs::status(state / "Zelvanto").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(outcome.err.find("the problem report was kept in " + files[0].string() + "\n"), std::string::npos)
        << outcome.err;

    const std::string text = Contents(files[0]);
    const std::size_t date = text.find("Current date: ");
    ASSERT_NE(date, std::string::npos) << text;
    const std::string dateLine = text.substr(date, text.find('\n', date) - date);
    EXPECT_TRUE(std::regex_match(dateLine, std::regex(R"(Current date: 20\d\d-\d\d-\d\d \d\d:\d\d:\d\d UTC)")))
        << dateLine;
    const std::size_t path = text.find("Executable Path: ");
    ASSERT_NE(path, std::string::npos) << text;
    const std::string pathLine = text.substr(path, text.find('\n', path) - path);
    EXPECT_EQ(text, AsSaved(dateLine + "\n\n" + pathLine +
                            "\nProcess ID: 4242\nRuntime.ObjectCount: 17\n\n0x00000000004011a6\n"
                            "Zelvanto(_Z6Faultsv+0x16) [0x4011a6]\n"));
}

// Raw return addresses come with the code mappings that make them readable.
TEST_F(StateFolder, RawAddressesComeWithTheCodeMappings)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        void* const frames[] = {reinterpret_cast<void*>(0x401000), reinterpret_cast<void*>(0x7f0000abcdef)};
        return KeptReport::Keep("C++ exception", 99, 0, frames, 2) ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    const std::vector<fs::path> files = Files(root_ / "Zelvanto");
    ASSERT_EQ(files.size(), 1u);
    const std::string text = Contents(files[0]);
    EXPECT_NE(text.find("\n\n0x0000000000401000\n0x00007f0000abcdef\n\nBinary Images:\n"), std::string::npos) << text;
    const std::string executable = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(text.find(" r-xp "), std::string::npos) << text;
    EXPECT_NE(text.find(executable + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" rw-p "), std::string::npos) << "code only: " << text;
}

// A second report of the same second and process takes a name of its own; none replaces another.
TEST_F(StateFolder, ASecondReportTakesANameOfItsOwn)
{
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        return KeepOne() && KeepOne() && KeepOne(7) ? 0 : 1;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    EXPECT_EQ(Files(root_ / "Zelvanto").size(), 3u);
}

// Keepers of the same process number at once (processes in PID namespaces of their own that share a
// home): each report gets a file of its own, whole.
TEST_F(StateFolder, KeepersOfOneProcessNumberAtOnceEachKeepTheirs)
{
    constexpr int kKeepers = 8;
    const ChildOutcome outcome = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        int start[2];
        if (pipe(start) != 0) return 2;
        // A long stack, so that the writing of one overlaps the naming of another.
        static const std::string frame(8000, 'x');
        static std::vector<std::string_view> stack(100, frame);
        for (int i = 0; i < kKeepers; ++i) {
            if (fork() != 0) continue;
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(2);
            KeptReport::Prepare();
            _exit(KeptReport::Keep({"Signal 11 on Mac OS X", 4242, 17, stack.data(), stack.size(), ""}) ? 0 : 1);
        }
        close(start[1]); // all go at once
        int failed = 0;
        for (int status = 0; wait(&status) > 0;) failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        return failed;
    });
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
    const std::vector<fs::path> files = Files(root_ / "Zelvanto");
    ASSERT_EQ(files.size(), static_cast<std::size_t>(kKeepers)) << Describe(outcome);
    for (const fs::path& file : files) EXPECT_EQ(fs::file_size(file), fs::file_size(files[0])) << file;
}

// The state folder moved away or removed after start-up: the report goes where the path told on
// standard error leads, made again, never into the folder's old place.
TEST_F(StateFolder, KeptWhereThePathLeadsAfterTheFolderChanged)
{
    const struct {
        const char* name;
        std::function<void(const fs::path& state)> change;
    } cases[] = {
        {"moved", [](const fs::path& state) { fs::rename(state, state.parent_path() / "moved"); }},
        {"removed", [](const fs::path& state) { fs::remove_all(state); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path state = root_ / "state";
        fs::create_directories(state / "Zelvanto");
        const ChildOutcome outcome = RunInChild([&] {
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            KeptReport::Prepare();
            c.change(state);
            return KeepOne() ? 0 : 1;
        });
        ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
        const std::vector<fs::path> files = Files(state / "Zelvanto");
        ASSERT_EQ(files.size(), 1u) << Describe(outcome);
        EXPECT_NE(outcome.err.find("kept in " + files[0].string() + "\n"), std::string::npos) << outcome.err;
        EXPECT_TRUE(Files(root_ / "moved" / "Zelvanto").empty());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
}

// Without XDG_STATE_HOME (or with a relative one, which does not count) the folder is in the home's
// .local/state.
TEST_F(StateFolder, WithoutAStateHomeTheHomeFolderHoldsIt)
{
    for (const char* state : {static_cast<const char*>(nullptr), "relative/state"}) {
        SCOPED_TRACE(state ? state : "unset");
        const ChildOutcome outcome = RunInChild([&] {
            if (state) setenv("XDG_STATE_HOME", state, 1);
            else unsetenv("XDG_STATE_HOME");
            setenv("HOME", root_.c_str(), 1);
            KeptReport::Prepare();
            return KeepOne() ? 0 : 1;
        });
        ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << Describe(outcome);
        EXPECT_EQ(Files(root_ / ".local/state/Zelvanto").size(), 1u);
        fs::remove_all(root_ / ".local");
    }
}

// A folder that cannot be made, a file-size limit that cuts the report, no descriptor left to
// write with: whole or not at all, and said on standard error.
TEST_F(StateFolder, WholeOrNotAtAll)
{
    std::ofstream(root_ / "a file") << "in the way";
    const ChildOutcome blocked = RunInChild([&] {
        setenv("XDG_STATE_HOME", (root_ / "a file").c_str(), 1);
        KeptReport::Prepare();
        return KeepOne() ? 0 : 1;
    });
    EXPECT_EQ(blocked.exitCode, 1) << Describe(blocked);
    EXPECT_NE(blocked.err.find("the problem report could not be kept in " + (root_ / "a file/Zelvanto").string()),
              std::string::npos)
        << blocked.err;

    const ChildOutcome cut = RunInChild([&] {
        setenv("XDG_STATE_HOME", root_.c_str(), 1);
        KeptReport::Prepare();
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        return KeepOne() ? 0 : 1;
    });
    EXPECT_EQ(cut.exitCode, 1) << Describe(cut);
    EXPECT_NE(cut.err.find("could not be kept"), std::string::npos) << cut.err;
    EXPECT_TRUE(Files(root_ / "Zelvanto").empty()) << "not a part, nor a temporary file";
}
