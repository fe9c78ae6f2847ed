// The main window on a screen too small for it (run by window_manager_test.sh on a virtual display of
// 1280 x 1024 at a scale of 1.5, under a window manager): where it fits, it keeps its designed size
// and shows no scroll bar; where it does not (the feature tab), it fits the screen, its content scrolls,
// and each button Tab reaches is scrolled onto the screen. A screen that shrinks or grows while the
// window is open (xrandr) fits the window to it again.
#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "../fixtures/WaitFor.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace {

class MainWindowSmallScreenTest : public MainWindowFixture {};

QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

bool Xrandr(const QStringList& arguments, QString* output = nullptr)
{
    QProcess xrandr;
    xrandr.start("xrandr", arguments);
    const bool done =
        xrandr.waitForFinished(30000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
    if (output) *output = QString::fromUtf8(xrandr.readAllStandardOutput());
    return done;
}

// The virtual screen's size in the display's pixels ("current 1280 x 1024"), empty without xrandr.
QSize ScreenSize()
{
    QString output;
    if (!Xrandr({}, &output)) return {};
    const QStringList words = output.section("current ", 1).section(',', 0, 0).split(" x ");
    return words.size() == 2 ? QSize(words[0].toInt(), words[1].toInt()) : QSize();
}

// Sets the virtual screen's size (at most the size it started with) as a change of resolution would.
bool ResizeScreen(QSize size)
{
    const QString mode = QString("%1x%2").arg(size.width()).arg(size.height());
    Xrandr({"--newmode", mode, "0", QString::number(size.width()), "0", "0", "0", QString::number(size.height()), "0",
            "0", "0"}); // fails harmlessly where the mode is known
    Xrandr({"--addmode", "screen", mode});
    return Xrandr({"--output", "screen", "--mode", mode, "--fb", mode});
}

TEST_F(MainWindowSmallScreenTest, EveryButtonOfTheFeatureTabIsReachedOnScreen)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (window_manager_test.sh)";
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    QWidget* frame = window->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    const QRect room = frame->screen()->availableGeometry();
    ASSERT_LT(room.height(), 716) << "the screen is meant to be too small for the feature tab";
    auto* scroller = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroller, nullptr);

    // The first tab fits: the designed size, nothing to scroll.
    EXPECT_EQ(window->Content()->size(), QSize(640, 540));
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());

    window->TabPanel1().SetValue(1);
    ASSERT_TRUE(WaitFor([&] { return room.contains(frame->frameGeometry()); }))
        << "the window keeps to the screen: " << frame->frameGeometry().height() << " in " << room.height();
    EXPECT_EQ(window->Content()->size(), QSize(640, 716)) << "the layout stays as designed, and scrolls";
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());

    for (const char* name : {"PPCButton", "FehlerButton", "ExtensionsButton"}) {
        QWidget* button = ControlNamed(*window, name)->Widget();
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != button; ++presses) {
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "the window lost the focus";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), button) << name;
        EXPECT_TRUE(WaitFor([&] {
            return room.contains(OnScreen(button)) && OnScreen(scroller->viewport()).contains(OnScreen(button));
        })) << name
            << " at " << OnScreen(button).y() << " on a screen of " << room.height();
    }
}

TEST_F(MainWindowSmallScreenTest, AScreenThatChangesItsSizeRefitsTheOpenWindow)
{
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display (window_manager_test.sh)";
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    QWidget* frame = window->Widget();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    QScreen* screen = frame->screen();
    const QSize logical = screen->geometry().size(); // the scale's, not the display's pixels
    const QSize full = ScreenSize();
    if (full.isEmpty()) GTEST_SKIP() << "no xrandr to resize the virtual screen";
    auto* scroller = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroller, nullptr);
    ASSERT_EQ(window->Content()->size(), QSize(640, 540));

    ASSERT_TRUE(ResizeScreen(QSize(full.width(), 800)));
    struct Restore {
        QSize full;
        ~Restore() { ResizeScreen(full); }
    } restore{full};
    ASSERT_TRUE(WaitFor([&] { return screen->geometry().size() != logical; }));
    EXPECT_TRUE(WaitFor([&] { return screen->availableGeometry().contains(frame->frameGeometry()); }))
        << "the window keeps to the smaller screen: " << frame->frameGeometry().y() << "+"
        << frame->frameGeometry().height();
    EXPECT_TRUE(WaitFor([&] { return scroller->verticalScrollBar()->isVisible(); }));

    ASSERT_TRUE(ResizeScreen(full));
    ASSERT_TRUE(WaitFor([&] { return screen->geometry().size() == logical; }));
    EXPECT_TRUE(WaitFor([&] { return !scroller->verticalScrollBar()->isVisible(); }))
        << "the window takes its designed size again";
    EXPECT_EQ(window->Content()->size(), QSize(640, 540));
}

} // namespace
