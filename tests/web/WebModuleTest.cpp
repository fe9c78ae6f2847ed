// The web module is loaded when the first viewer is made, never before. A missing or broken module
// leaves a forum window that says so in German (why goes to the debug log) and is tried again with
// the next viewer. This process links no engine of its own.

#include "BrokenModules.h"
#include "LoopbackServer.h"
#include "WebTestSupport.h"

#include "reporter/ForumFenster.h"
#include "log/DebugLog.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr char kNoEngine[] = "Die Webansicht kann nicht geladen werden.";

class WebModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void TearDown() override { CloseAllWindows(); }

    TempBundle bundle_;
};

TEST_F(WebModuleTest, BrokenModulesAreRefusedUntilAWorkingOneLoadsWithTheFirstViewer)
{
    const fs::path frameworks = bundle_.Contents() / "Frameworks";
    const fs::path module = frameworks / "HTMLViewerEngine.so";
    for (const BrokenModule& c : BrokenModules("ZelvantoCreateWebView_3", "HTMLViewerEngine.so")) {
        SCOPED_TRACE(c.name);
        fs::remove_all(frameworks);
        fs::create_directories(frameworks);
        c.make(module);
        System::DebugLogCapture log;
        auto window = Window::New<ForumFenster>();
        HTMLViewer& web = window->web();
        EXPECT_EQ(web.ShownText(), kNoEngine);
        EXPECT_EQ(web.EngineWidget(), nullptr);
        const auto* text = web.Widget()->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisibleTo(window->Widget()));
        EXPECT_TRUE(log.Contains("HTMLViewer: the web view cannot be loaded from " + module.string()));
        EXPECT_TRUE(log.Contains(c.why)) << log.Lines().back();
        // Whatever the window asks of the viewer does nothing.
        web.LoadURL("http://127.0.0.1:9/");
        for (const char* item : {"EditSelectAll", "EditCopy", "EditCut", "EditPaste", "EditClear"})
            window->ChooseMenuItem(item);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_FALSE(EngineInProcess());
        window->Close();
    }

    // The built module, now in place, is taken by the next window: the engine arrives with it.
    fs::remove_all(frameworks);
    bundle_.LinkBuiltFrameworks();
    LoopbackServer server;
    server.AddPage("/", "<title>Forum</title><p>Hallo</p>");
    auto window = ForumFenster::Get();
    EXPECT_TRUE(EngineInProcess());
    EXPECT_EQ(window->web().ShownText(), "");
    window->web().LoadURL(server.Url("/"));
    EXPECT_TRUE(WaitFor([&] { return window->Title() == "Forum" && !window->bar().Visible(); })) << window->Title();
}

} // namespace
