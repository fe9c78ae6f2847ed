// The main window on a screen too small for it (run by window_manager_test.sh on a virtual display of
// 1280 x 1024 at a scale of 1.5, under a window manager): where it fits, it keeps its designed size
// and shows no scroll bar; where it does not (the feature tab), it fits the screen, its content scrolls,
// and each button Tab reaches is scrolled onto the screen.
#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "../fixtures/WaitFor.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace {

class MainWindowSmallScreenTest : public MainWindowFixture {};

QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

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

} // namespace
