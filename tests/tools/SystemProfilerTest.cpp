/*
 * Runs the system_profiler helper through Shell, with a JSON machine profile named by
 * ZELVANTO_MACHINE, and checks what the helper prints. SetUp creates a per-process temporary
 * folder and points Shell's helpers folder at the directory of the executable named by
 * SYSTEM_PROFILER. run writes the profile into that folder, sets the variable and executes the
 * command. TearDown unsets the variable and deletes the folder.
 */
#include "services/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SystemProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps separate runs of this test from sharing one folder.
        folder_ = fs::temp_directory_path() / ("system-profiler-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const char* tool = std::getenv("SYSTEM_PROFILER");
        ASSERT_NE(tool, nullptr) << "SYSTEM_PROFILER names the built stand-in; ctest sets it";
        // The helper's directory, not the executable itself, so the command can find it by name.
        Shell::SetHelpersFolder(fs::path(tool).parent_path());
    }
    void TearDown() override
    {
        ::unsetenv("ZELVANTO_MACHINE");
        fs::remove_all(folder_);
    }

    // Runs the stand-in the way the app does, through the shell and the helpers on the PATH.
    std::string run(const std::string& profileJson, const std::string& arguments, int* exitCode = nullptr)
    {
        const fs::path profile = folder_ / "profile.json";
        std::ofstream(profile) << profileJson;
        ::setenv("ZELVANTO_MACHINE", profile.c_str(), 1);
        Shell sh;
        sh.Execute("system_profiler " + arguments);
        // ErrorCode is read only when the caller passes somewhere to put it.
        if (exitCode) *exitCode = sh.ErrorCode();
        return sh.Result();
    }

    fs::path folder_;
};

TEST_F(SystemProfilerTest, PrintsTheProfilesBluetoothReport)
{
    const std::string profile = R"({"bluetoothReport": ["Bluetooth:", "", "      LMP Version: 0x6",
                                   "      Bluetooth Low Energy Supported: Yes", "      Handoff Supported: Yes"]})";
    EXPECT_EQ(run(profile, "SPBluetoothDataType"), "Bluetooth:\n\n      LMP Version: 0x6\n      Bluetooth Low Energy "
                                                   "Supported: Yes\n      Handoff Supported: Yes\n");
    // Any data type other than SPBluetoothDataType prints nothing, and an empty report prints
    // nothing either, not even a newline.
    EXPECT_EQ(run(profile, "SPHardwareDataType"), "");
    EXPECT_EQ(run(R"({"bluetoothReport": []})", "SPBluetoothDataType"), "");
}

TEST_F(SystemProfilerTest, ABadProfileIsAnErrorNamingTheKey)
{
    int exitCode = 0;
    const std::string output = run(R"({"bluetoothReport": "LMP Version: 6"})", "SPBluetoothDataType", &exitCode);
    // A report given as a string instead of an array makes the helper exit with 1 and name the
    // offending key in its output.
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(output.find("\"bluetoothReport\""), std::string::npos) << output;
}

} // namespace
