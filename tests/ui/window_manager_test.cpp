// Windows under a real window manager (run by window_manager_test.sh): a minimized window comes back
// when shown, and a window placed on the main screen appears centred there. And the X11 platform's
// browser launch, which the offscreen platform does not have. A window larger than the screen keeps
// the text cursor of its field in view.
#include "UiTestSupport.h"

#include "../fixtures/WaitFor.h"

#include "log/DebugLog.h"
#include "ui/ShowURL.h"
#include "ui/TextArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class PlainWindow : public Window {
public:
    explicit PlainWindow(Placement placement = DefaultPlacement) : placement_(placement) {}

protected:
    void Layout() override
    {
        SetTitle("Plain");
        SetSize(600, 500);
        SetPlacement(placement_);
        SetVisibleOnCreation(false);
    }

private:
    Placement placement_;
};

// Taller than any test screen, with a text field as tall as itself.
class TallTextWindow : public Window {
public:
    explicit TallTextWindow(bool resizeable = false) : resizeable_(resizeable) {}
    TextArea* text = nullptr;

protected:
    void Layout() override
    {
        SetTitle("Tall");
        SetSize(400, 3000);
        SetMinimumSize(64, 64);
        SetResizeable(resizeable_);
        SetVisibleOnCreation(false);
    }
    void CreateControls() override
    {
        text = Add<TextArea>("Text");
        text->SetBounds(10, 10, 380, 2980);
        text->SetLocks(true, true, true, true); // follows the window's size
        text->SetMultiline(true);
    }

private:
    bool resizeable_;
};

class WindowManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolkit();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through window_manager_test.sh";
        // The manager frames what it manages: until a window has a frame, nobody manages it yet.
        auto probe = Window::New<PlainWindow>();
        probe->Show();
        ASSERT_TRUE(WaitFor([&] { return probe->Widget()->frameGeometry() != probe->Widget()->geometry(); }))
            << "no window manager frames the windows";
        probe->Close();
        QCoreApplication::processEvents();
    }
    void TearDown() override { CloseAllWindows(); }

    // Shown and in front, as the user sees it.
    static bool InFront(const Window& window)
    {
        const QWidget* widget = window.Widget();
        return widget->isVisible() && !widget->isMinimized() && widget->windowHandle()->isExposed() &&
               widget->isActiveWindow();
    }
};

TEST_F(WindowManagerTest, ShowingAMinimizedWindowBringsItBackToTheFront)
{
    auto window = Window::New<PlainWindow>();
    auto other = Window::New<PlainWindow>();
    window->Show();
    ASSERT_TRUE(WaitFor([&] { return InFront(*window); }));
    for (int round = 0; round < 2; ++round) { // and again, once it came back
        window->Widget()->showMinimized();
        ASSERT_TRUE(WaitFor([&] { return !window->Widget()->windowHandle()->isExposed(); })) << round;
        other->Show();
        ASSERT_TRUE(WaitFor([&] { return InFront(*other); })) << round;
        window->Show();
        EXPECT_TRUE(WaitFor([&] { return InFront(*window); }, 5000)) << round;
        EXPECT_TRUE(window->Visible());
    }
}

TEST_F(WindowManagerTest, AWindowPlacedOnTheMainScreenAppearsCentredThereOnce)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto offCentre = [&](const Window& window) {
        return (window.Widget()->frameGeometry().center() - screen.center()).manhattanLength();
    };
    // The frame the manager adds is not known before the window is shown: a title bar's height.
    constexpr int kFrameSlack = 40;

    auto placed = Window::New<PlainWindow>(); // where the manager puts it: not the middle
    placed->Show();
    ASSERT_TRUE(WaitFor([&] { return InFront(*placed); }));
    ASSERT_GT(offCentre(*placed), kFrameSlack) << "the manager centres windows itself";

    auto window = Window::New<PlainWindow>(Window::MainScreenPlacement);
    window->Show();
    ASSERT_TRUE(WaitFor([&] { return InFront(*window); }));
    EXPECT_LE(offCentre(*window), kFrameSlack);

    // Where the user puts it, it stays.
    window->Widget()->move(100, 80);
    ASSERT_TRUE(WaitFor([&] { return window->Widget()->frameGeometry().topLeft() == QPoint(100, 80); }));
    window->Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Widget()->frameGeometry().topLeft(), QPoint(100, 80));
}

TEST_F(WindowManagerTest, TheTextCursorOfAFieldLargerThanTheScreenStaysInView)
{
    auto window = Window::New<TallTextWindow>();
    window->Show();
    ASSERT_TRUE(WaitFor([&] { return InFront(*window); }));
    auto* scroller = window->Widget()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroller, nullptr);
    QTextEdit* editor = window->text->Editor();
    window->text->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return editor->hasFocus(); }));
    const auto cursorInView = [&] {
        const QRect cursor = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect inView(editor->mapTo(scroller->viewport(), cursor.topLeft()), cursor.size());
        return scroller->viewport()->rect().contains(inView);
    };
    // Typed line after line, down past the screen's bottom, and back to the top.
    for (int line = 0; line < 120; ++line) {
        QTest::keyClicks(editor, "Zeile");
        QTest::keyClick(editor, Qt::Key_Return);
    }
    EXPECT_TRUE(WaitFor(cursorInView)) << "at the end";
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor(cursorInView)) << "at the start";
}

TEST_F(WindowManagerTest, AResizeableWindowTooLargeForTheScreenKeepsItsLayoutAndScrolls)
{
    auto window = Window::New<TallTextWindow>(true);
    window->Show();
    ASSERT_TRUE(WaitFor([&] { return InFront(*window); }));
    const QRect room = window->Widget()->screen()->availableGeometry();
    ASSERT_TRUE(WaitFor([&] { return room.contains(window->Widget()->frameGeometry()); }));
    EXPECT_EQ(window->text->Editor()->height(), 2980) << "a field that follows the window stays as designed";
    EXPECT_EQ(window->Height(), 3000);
}

TEST_F(WindowManagerTest, ShowURLWithoutABrowserLauncherSaysSo)
{
    // No launcher on the path and none named: nothing can open the address.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", std::filesystem::temp_directory_path().c_str(), 1);
    unsetenv("BROWSER");
    unsetenv("DEFAULT_BROWSER");
    System::DebugLogCapture log;
    EXPECT_FALSE(ShowURL("http://127.0.0.1:9/Zelvanto/Feedback"));
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(log.Contains("ShowURL: no browser opened http://127.0.0.1:9/Zelvanto/Feedback"));
}

} // namespace
