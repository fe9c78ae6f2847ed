// A process whose executable lies outside any bundle, so no picture was ever loaded: building the
// first window raises, and start-up must hand that to the application instead of ending the process.
#include "AppTestSupport.h"
#include "FakeCompanions.h"

#include "checks/MainWindow.h"
#include "shell/Startup.h"

#include "log/DebugLog.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupWithoutBundle, AFirstWindowThatCannotBeBuiltReachesTheUnhandledPath)
{
    StartToolkit();
    FakeCompanions::Install();
    FakeCompanions::AnswerReports();
    Application::SetExecutablePath("/Zelvanto"); // its folder "/" has no parent
    System::DebugLogCapture log;
    Startup::EarlyStartup();
    EXPECT_NO_THROW(Startup::Open(Startup::OpenOrder::WindowFirst));
    EXPECT_TRUE(log.Contains("App.UnhandledException"));
    EXPECT_TRUE(log.Contains("NilObjectException in App.InitUpdate")) << "the application's Open event still ran";
    EXPECT_EQ(Window::Find<MainWindow>(), nullptr);

    CloseAllWindows();
    Startup::Finalise();
    Application::Register(nullptr);
    Application::SetExecutablePath({});
}

} // namespace
