// Start-up that cannot go on (a machine profile that cannot be used, no bundle folder) ends with
// code 1 and says why where the user looks: a message box when a display is there, standard error
// and the debug log always.
#include "AppTestSupport.h"
#include "TestPaths.h"

#include "shell/Startup.h"

#include "machine/Machine.h"
#include "log/DebugLog.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

int RunMain()
{
    static char name[] = "Zelvanto";
    static char* argv[] = {name, nullptr};
    return Startup::Main(1, argv);
}

TEST(StartupFailure, AnUnusableProfileOrNoBundleEndsStartUpWithCodeOneAndTheReason)
{
    std::vector<std::string> boxes;
    SetMsgBoxHandler([&](const std::string& message) { boxes.push_back(message); });

    TempBundle bundle;
    struct Case {
        const char* profile;
        bool resources;
        std::string reason;
    };
    const std::string example = (TestPaths::Source() / "examples/machines/MacBookPro8,1.json").string();
    // Outside a bundle the executable has no plug-ins either: one message says where it must lie,
    // before any about the plug-ins or the profile.
    const std::string outside = "its executable must lie in Zelvanto.app/Contents/MacOS, beside the bundle's "
                                "Resources, PlugIns and Frameworks (no bundle folder: " +
                                bundle.Resources().string() + " is missing)";
    for (const Case& c : {Case{"/dev/zero", true, "machine profile: /dev/zero is not a regular file"},
                          Case{example.c_str(), false, outside}, Case{"/dev/zero", false, outside}}) {
        if (!c.resources) fs::remove(bundle.Resources());
        ::setenv("ZELVANTO_MACHINE", c.profile, 1);
        zelvanto::machine::replaceCurrentMachine(nullptr);
        System::DebugLogCapture log;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunMain(), 1) << c.profile;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Zelvanto cannot start: " + c.reason + "\n"), std::string::npos) << said;
        EXPECT_EQ(said.find("Zelvanto läuft ohne"), std::string::npos) << said;
        EXPECT_TRUE(log.Contains("Zelvanto cannot start: " + c.reason)) << c.profile;
    }
    EXPECT_FALSE(Application::HasDisplay());
    EXPECT_TRUE(boxes.empty()) << "no box on the offscreen platform: nobody could close it";

    const std::string reason = "Zelvanto cannot start: the reason";
    for (const bool display : {true, false}) {
        boxes.clear();
        System::DebugLogCapture reported;
        ::testing::internal::CaptureStderr();
        Startup::ReportFailure(reason, display);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), reason + "\n");
        EXPECT_TRUE(reported.Contains(reason));
        EXPECT_EQ(boxes, display ? std::vector<std::string>{reason} : std::vector<std::string>{});
    }
    SetMsgBoxHandler(nullptr);
}

} // namespace
