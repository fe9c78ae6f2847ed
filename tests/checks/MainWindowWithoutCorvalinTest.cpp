// The main window in a process where nothing supplies Corvalin's OpenCLQXT.AllDevices: the OpenCL row
// shows what the start-up notice promised ("?" and no light), and every other row is rated.
#include "MainWindowFixture.h"

#include "log/DebugLog.h"

namespace {

class MainWindowWithoutCorvalinTest : public MainWindowFixture {
protected:
    static void SetUpTestSuite()
    {
        FakeCompanions::gWithoutCorvalin = true;
        MainWindowFixture::SetUpTestSuite();
    }
};

TEST_F(MainWindowWithoutCorvalinTest, TheOpenCLRowKeepsItsQuestionMarkAndTheOthersAreRated)
{
    UseMachine(SupportedMac());
    System::DebugLogCapture log;
    auto window = MainWindow::Get();
    EXPECT_EQ(window->iOpenCL().Text(), "?");
    EXPECT_EQ(LightOf(window->oCL()), "-");
    EXPECT_EQ(window->iVRAM().Text(), "2048 MB");
    EXPECT_EQ(window->iOS().Text(), "10.12.1");
    EXPECT_EQ(window->iAppStore().Text(), "Installiert");
    EXPECT_EQ(LightOf(window->oMetal2()), "G"); // rated last
    EXPECT_FALSE(log.Contains("App.UnhandledException"));
    EXPECT_TRUE(log.Contains("MainWindow.Test 2"));
}

} // namespace
