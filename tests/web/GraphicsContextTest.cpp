// On a real X display: starting the toolkit and showing windows of plain widgets (the report form)
// make no OpenGL context, so the GL driver is not even mapped. The first web view sets up the shared
// context before the engine loads, and every forum window then paints its pages.

#include "TestPaths.h"
#include "LoopbackServer.h"
#include "WebTestSupport.h"

#include "reporter/BugReporter.h"
#include "reporter/ForumFenster.h"
#include "log/DebugLog.h"

#include <QGuiApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gToolkitWarnings;

// The toolkit's GL integration, a DRI driver or a GLX vendor library, mapped into this process.
std::string GraphicsLibraryInProcess()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    for (const char* mark : {"xcbglintegrations/", "_dri.so", "libGLX_"}) {
        const auto at = text.find(mark);
        if (at != std::string::npos)
            return text.substr(text.rfind(' ', at) + 1, text.find('\n', at) - text.rfind(' ', at) - 1);
    }
    return {};
}

class GraphicsContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg) gToolkitWarnings.push_back(message.toStdString());
        });
        StartToolkit();
        Application::SetExecutablePath(TestPaths::Bundle() / "Contents/MacOS/Zelvanto");
    }
    void TearDown() override { CloseAllWindows(); }
};

TEST_F(GraphicsContextTest, NoneUntilTheFirstWebViewThenEachForumWindowPaintsItsPage)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs on a virtual X display";
    {
        System::DebugLogCapture log;
        auto form = Window::New<BugReporter>();
        form->Show();
        ASSERT_TRUE(WaitFor([&] { return log.Contains("Window shown: BugReporter"); })) << "the form was painted";
    }
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    EXPECT_EQ(GraphicsLibraryInProcess(), "");
    EXPECT_FALSE(EngineInProcess());
    CloseAllWindows();

    LoopbackServer server;
    server.AddPage("/", "<title>Forum</title><body style='margin:0;background:#ccd'><p>Hallo</p></body>");
    // Each new window makes a new view on the one shared context; a closed one must not take it along.
    for (int opened = 1; opened <= 3; ++opened) {
        SCOPED_TRACE(opened);
        auto window = ForumFenster::Get();
        window->web().LoadURL(server.Url("/"));
        ASSERT_TRUE(WaitFor([&] { return window->Title() == "Forum" && !window->bar().Visible(); }));
        const QWidget* view = window->web().EngineWidget();
        ASSERT_NE(view, nullptr);
        const QPoint inside = view->mapTo(window->Widget(), QPoint(200, 200));
        EXPECT_TRUE(WaitFor([&] {
            return window->Widget()->grab().toImage().pixelColor(inside) == QColor(0xcc, 0xcc, 0xdd);
        })) << "the page is painted";
        window->Close();
        CloseAllWindows();
    }
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isValid());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // The engine warns when it finds no shared context as it loads or starts.
    for (const std::string& warning : gToolkitWarnings)
        EXPECT_EQ(warning.find("WebEngine"), std::string::npos) << warning;
}

} // namespace
