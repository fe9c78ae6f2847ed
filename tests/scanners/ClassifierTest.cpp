// What the scanners conclude from the real `file` tool's report on generated Mach-O files.
#include "../fixtures/MachOMaker.h"
#include "../services/CoreApp.h"

#include "scan_reports/KextReport.h"
#include "scan_reports/PPCReport.h"
#include "services/FileCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace MachO;

namespace {

// Fixture that gives each test its own temporary folder and, afterwards, puts FileCommand back to
// the program file with a timeout of 5000, so a test that changes them does not affect the next.
class ClassifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreApp();
        // mkdtemp rewrites the six X characters inside the buffer itself, so pattern must be a
        // writable copy; the returned pointer is that same buffer.
        std::string pattern = (fs::temp_directory_path() / "zelvanto-macho-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // These are restored before the folder goes, so every later test calls the real file tool
        // with the usual timeout, whatever this test set.
        FileCommand::SetProgram("file");
        FileCommand::SetTimeOut(5000);
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(ClassifierTest, ReportsOfRealFileOnGeneratedCode)
{
    // Each generated image goes through the real file tool. The report is then checked three ways:
    // against the expected text, against the PowerPC scanner's decision, and against the platforms
    // the extension scanner names.
    const struct {
        const char* name;
        std::string bytes;
        const char* report; // in the Mac layout
        bool ppcOnly;       // listed by the PowerPC scanner
        std::vector<std::string> platforms;
        bool intel64; // not listed by the extension scanner
    } cases[] = {
        {"ppc", Thin({kPPC, kSubAll, kExecute}), "Mach-O executable ppc", true, {}, false},
        {"ppc7400", Thin({kPPC, kSubPPC7400, kExecute}), "Mach-O executable ppc", true, {}, false},
        {"ppc64", Thin({kPPC64, kSubAll, kExecute}), "Mach-O 64-bit executable ppc64", true, {}, false},
        {"i386", Thin({kI386, kSubI386, kExecute}), "Mach-O executable i386", false, {}, false},
        {"x86_64",
         Thin({kX86_64, kSubI386, kExecute}),
         "Mach-O 64-bit executable x86_64",
         false,
         {"Intel 64bit"},
         true},
        {"i386 bundle", Thin({kI386, kSubI386, kBundle}), "Mach-O bundle i386", false, {"Intel 32bit"}, false},
        // Every 64-bit Intel slice loads, whatever kind of file it is.
        {"x86_64 bundle",
         Thin({kX86_64, kSubI386, kBundle}),
         "Mach-O 64-bit bundle x86_64",
         false,
         {"Intel 64bit"},
         true},
        {"ppc bundle", Thin({kPPC, kSubAll, kBundle}), "Mach-O bundle ppc", true, {}, false},
        {"x86_64 kext",
         Thin({kX86_64, kSubI386, kKextBundle}),
         "Mach-O 64-bit kext bundle x86_64",
         false,
         {"Intel 64bit"},
         true},
        {"i386 object", Thin({kI386, kSubI386, kObject}), "Mach-O object i386", false, {"Intel 32bit"}, false},
        {"x86_64 object",
         Thin({kX86_64, kSubI386, kObject}),
         "Mach-O 64-bit object x86_64",
         false,
         {"Intel 64bit"},
         true},
        {"ppc+i386",
         Universal({{kPPC, kSubAll, kExecute}, {kI386, kSubI386, kExecute}}),
         "Mach-O universal binary with 2 architectures\n(for architecture ppc):\tMach-O executable ppc\n"
         "(for architecture i386):\tMach-O executable i386",
         false,
         {"PPC 32bit", "Intel 32bit"},
         false},
        {"ppc+x86_64",
         Universal({{kPPC, kSubAll, kExecute}, {kX86_64, kSubI386, kExecute}}),
         "Mach-O universal binary with 2 architectures\n(for architecture ppc):\tMach-O executable ppc\n"
         "(for architecture x86_64):\tMach-O 64-bit executable x86_64",
         true,
         {"PPC 32bit", "Intel 64bit"},
         true},
        {"i386+x86_64",
         Universal({{kI386, kSubI386, kKextBundle}, {kX86_64, kSubI386, kKextBundle}}),
         "Mach-O universal binary with 2 architectures\n(for architecture i386):\tMach-O kext bundle i386\n"
         "(for architecture x86_64):\tMach-O 64-bit kext bundle x86_64",
         false,
         {"Intel 32bit", "Intel 64bit"},
         true},
        // A ppc7400 slice names no PowerPC platform: the phrases end with the parenthesis.
        {"ppc7400+ppc64",
         Universal({{kPPC, kSubPPC7400, kExecute}, {kPPC64, kSubAll, kExecute}}),
         "Mach-O universal binary with 2 architectures\n(for architecture ppc7400):\tMach-O executable ppc\n"
         "(for architecture ppc64):\tMach-O 64-bit executable ppc64",
         true,
         {"PPC 64bit"},
         false},
        {"script", "#!/bin/sh\necho ppc i386\n", "POSIX shell script, ASCII text executable", false, {}, false},
        {"empty", "", "empty", false, {}, false},
    };
    for (const auto& c : cases) {
        const fs::path file = folder_ / c.name;
        Write(file, c.bytes);
        // Describe runs the configured program on the file and returns its report, the one text
        // both scanners read.
        const std::string report = FileCommand::Describe(file);
        EXPECT_EQ(report, c.report) << c.name;
        // In this table, a thin ppc image qualifies, and so does a universal file whose PowerPC
        // slice sits beside a 64-bit slice; ppc beside i386 does not qualify.
        EXPECT_EQ(PPCReport::Qualifies(report), c.ppcOnly) << c.name;
        // Classify names one platform per architecture line, in report order, and skips a ppc7400
        // slice. Thin x86_64 files and 32-bit Intel bundles and objects are named, but a thin ppc
        // or i386 executable gives no names. Here intel64 is set wherever an x86_64 slice appears.
        const KextReport::Platforms platforms = KextReport::Classify(report);
        EXPECT_EQ(platforms.names, c.platforms) << c.name;
        EXPECT_EQ(platforms.intel64, c.intel64) << c.name;
    }
}

// The path never reaches a shell and is never searched: only the description counts.
TEST_F(ClassifierTest, HostileAndMisleadingNamesAreJudgedByTheirCode)
{
    const std::string intel = Thin({kX86_64, kSubI386, kExecute});
    const std::string ppc = Thin({kPPC, kSubAll, kExecute});
    // A shell would make this file in the working folder.
    const fs::path witness = "zelvanto-ran";
    // code refers to the two strings above, which outlive the table.
    const struct {
        std::string name;
        const std::string& code;
        bool ppcOnly;
    } cases[] = {
        {" ", ppc, true},
        {"it's \"quoted\"", ppc, true},
        {"$(touch zelvanto-ran)", intel, false},
        {"`touch zelvanto-ran`", intel, false},
        {"line\nbreak", ppc, true},
        {"-L", ppc, true},
        {"--help", intel, false},
        {std::string("bad\xff\xfe name"), ppc, true},
        {"ppc powerpc", intel, false},
        {"i386", ppc, true},
    };
    for (const auto& c : cases) {
        // Each file is named to look like a shell command, an option or the other architecture;
        // the result still follows only the code written into it.
        const fs::path file = folder_ / c.name;
        Write(file, c.code);
        EXPECT_EQ(PPCReport::Qualifies(FileCommand::Describe(file)), c.ppcOnly) << c.name;
    }
    // The witness path is relative, so it is looked for in the process's working folder, where a
    // touch run by a shell would have made it.
    EXPECT_FALSE(fs::exists(witness));
}

TEST_F(ClassifierTest, AFailingOrHangingToolGivesAnEmptyReport)
{
    const fs::path code = folder_ / "code";
    Write(code, Thin({kPPC, kSubAll, kExecute}));
    const fs::path hanging = folder_ / "hanging-file";
    // The script prints a believable report before it sleeps, so an empty result shows that output
    // is thrown away on time-out, not merely absent.
    Write(hanging, "#!/bin/sh\necho 'Mach-O executable ppc'\nexec sleep 30\n");
    // owner_all makes the script executable, so it can be set as the program.
    fs::permissions(hanging, fs::perms::owner_all);
    const struct {
        std::string program;
        fs::path target;
    } cases[] = {
        {hanging.string(), code},
        {(folder_ / "no-such-tool").string(), code},
        {"file", folder_ / "missing"},
    };
    // Short next to the script's sleep of 30 seconds; TearDown puts back 5000.
    FileCommand::SetTimeOut(300);
    for (const auto& c : cases) {
        FileCommand::SetProgram(c.program);
        // A hanging tool, a program that does not exist and a target that does not exist all give
        // the same empty report.
        EXPECT_EQ(FileCommand::Describe(c.target), "") << c.program;
    }
}

} // namespace
