// A machine profile that cannot be used ends start-up with code 1, and says why where the user
// looks: a message box when a display is there, standard error and the debug log always.
#include "AppTestSupport.h"

#include "core/Startup.h"

#include "services/DebugLog.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StartupFailure, ARejectedProfileEndsStartUpWithCodeOneAndItsReason)
{
    std::vector<std::string> boxes;
    SetMsgBoxHandler([&](const std::string& message) { boxes.push_back(message); });
    const std::string reason = "Zelvanto cannot start: machine profile: /dev/zero is not a regular file";

    static char name[] = "Zelvanto";
    static char* argv[] = {name, nullptr};
    System::DebugLogCapture log;
    EXPECT_EQ(Startup::Main(1, argv), 1);
    EXPECT_TRUE(log.Contains(reason));
    EXPECT_FALSE(Application::HasDisplay());
    EXPECT_TRUE(boxes.empty()) << "no box on the offscreen platform: nobody could close it";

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
