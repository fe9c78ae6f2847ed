/*
 * Tests a tab panel on a fixed-size window. Canvases adopted onto tabs keep their window
 * coordinates and show only with their tab. Change fires only on a real change of value. Clicks
 * and Ctrl key combinations turn the pages, and the panel's locks follow the window's height. A
 * push button on the same window checks its caption, Push and keyboard pushes. Handlers append to
 * the shared gEvents, which SetUp clears, so each test compares events in order.
 */
#include "UiTestSupport.h"

#include "ui/Canvas.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"

#include "runtime/Exceptions.h"

#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;

class TabWindow : public Window {
public:
    TabPanel* panel = nullptr;
    Canvas* first = nullptr;  // tab 1
    Canvas* second = nullptr; // tab 2, overlapping first
    Canvas* low = nullptr;    // tab 2, partly below the panel
    PushButton* button = nullptr;

protected:
    void Layout() override
    {
        SetSize(640, 716);
        SetResizeable(false);
    }
    void CreateControls() override
    {
        button = Add<PushButton>("button");
        button->SetBounds(35, 676, 187, 20);
        button->SetLocks(true, false, false, true);
        button->SetCaption("Fish & Chips");
        button->Action = [](PushButton& b) { gEvents.push_back("action " + b.Name()); };
        panel = Add<TabPanel>("panel");
        panel->SetBounds(20, 98, 600, 566);
        panel->SetLocks(true, true, true, true);
        panel->AppendTab("One");
        panel->AppendTab("Two");
        panel->Change = [](TabPanel& p) { gEvents.push_back("change " + std::to_string(p.Value())); };
        first = Add<Canvas>("first");
        first->SetBounds(440, 168, 133, 18);
        panel->Adopt(*first, 1);
        second = Add<Canvas>("second");
        second->SetBounds(440, 168, 133, 18);
        panel->Adopt(*second, 2);
        low = Add<Canvas>("low");
        low->SetBounds(40, 604, 50, 50);
        panel->Adopt(*low, 2);
    }
};

class TabPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void SetUp() override { gEvents.clear(); }
    void TearDown() override { CloseAllWindows(); }

    // The widget's origin is mapped into the owner's content widget, so positions compare in
    // window coordinates whichever widget the panel made the parent.
    static QRect InWindow(const Control& c)
    {
        QWidget* w = c.Widget();
        return QRect(w->mapTo(c.Owner().Content(), QPoint(0, 0)), w->size());
    }
};

TEST_F(TabPanelTest, ControlsKeepWindowCoordinatesAndShowOnlyWithTheirTab)
{
    auto window = Window::New<TabWindow>();
    QApplication::processEvents();
    EXPECT_EQ(InWindow(*window->first), QRect(440, 168, 133, 18));
    EXPECT_EQ(InWindow(*window->second), QRect(440, 168, 133, 18));
    // Adopt numbers tabs from 1, and TabPanelIndexOf returns 0 for a control the panel never
    // adopted.
    EXPECT_EQ(window->panel->TabPanelIndexOf(*window->second), 2);
    EXPECT_EQ(window->panel->TabPanelIndexOf(*window->button), 0);
    EXPECT_TRUE(window->first->Widget()->isVisible());
    EXPECT_FALSE(window->second->Widget()->isVisible());

    // Value counts from 0, so value 1 is the second tab and shows the second canvas.
    window->panel->SetValue(1);
    EXPECT_EQ(gEvents, std::vector<std::string>{"change 1"});
    EXPECT_FALSE(window->first->Widget()->isVisible());
    EXPECT_TRUE(window->second->Widget()->isVisible());
    EXPECT_EQ(window->second->Visible(), true);

    window->panel->SetValue(1); // no change, no event
    EXPECT_EQ(gEvents.size(), 1u);
    // With two tabs, values 0 and 1 are valid and 2 throws. For Adopt, tab 0 is out of range.
    EXPECT_THROW(window->panel->SetValue(2), OutOfBoundsException);
    EXPECT_THROW(window->panel->Adopt(*window->button, 0), OutOfBoundsException);
}

TEST_F(TabPanelTest, AClickOnATabRaisesChangeAndTheLocksFollowTheHeight)
{
    auto window = Window::New<TabWindow>();
    QApplication::processEvents();
    QTabBar* bar = window->panel->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(window->panel->Value(), 1);
    EXPECT_EQ(gEvents, std::vector<std::string>{"change 1"});

    // The window loses 176 pixels of height (716 to 540). The panel, locked on all sides, shrinks
    // from 566 to 390, and the bottom-locked button moves up from 676 to 500.
    window->SetHeight(540);
    QApplication::processEvents();
    EXPECT_EQ(InWindow(*window->panel), QRect(20, 98, 600, 390));
    EXPECT_EQ(InWindow(*window->button), QRect(35, 500, 187, 20));
    // The panel now ends at 98 + 390 = 488, above low's top at 604, so low is clipped out
    // entirely.
    EXPECT_EQ(InWindow(*window->low), QRect(40, 604, 50, 50)) << "keeps its place, clipped by the panel";
    EXPECT_TRUE(window->low->Widget()->visibleRegion().isEmpty());
}

TEST_F(TabPanelTest, CtrlTabAndCtrlPageKeysTurnThePagesFromAnywhereOnThePanel)
{
    auto window = Window::New<TabWindow>();
    QTabBar* bar = window->panel->Widget()->findChild<QTabBar*>();
    window->second->SetAcceptFocus(true);
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int value;
    } presses[] = {
        {bar, Qt::Key_Tab, Qt::ControlModifier, 1},
        {window->second->Widget(), Qt::Key_Tab, Qt::ControlModifier, 0}, // round to the first
        {bar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {window->second->Widget(), Qt::Key_PageUp, Qt::ControlModifier, 0},
        {bar, Qt::Key_PageDown, Qt::ControlModifier, 1},
    };
    // The window is made active so that setFocus and the key clicks reach its widgets.
    QApplication::setActiveWindow(window->Widget());
    for (const auto& p : presses) {
        p.focus->setFocus();
        QTest::keyClick(p.focus, p.key, p.modifiers);
        EXPECT_EQ(window->panel->Value(), p.value) << p.key;
        // The focus stays on the panel, on its tabs, whether or not its control went with the page.
        EXPECT_EQ(QApplication::focusWidget(), bar) << p.key;
    }
    // Every press changes the page, so there is one Change event per press.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"change 1", "change 0", "change 1", "change 0", "change 1"}));
}

TEST_F(TabPanelTest, PushButtonShowsItsCaptionAsItStandsAndPushRaisesAction)
{
    auto window = Window::New<TabWindow>();
    EXPECT_EQ(window->button->Caption(), "Fish & Chips");
    window->button->Push();
    EXPECT_EQ(gEvents, std::vector<std::string>{"action button"});
}

// Space, Return and Enter push the focused button; Return with Ctrl does not.
TEST_F(TabPanelTest, TheKeyboardPushesTheFocusedButton)
{
    auto window = Window::New<TabWindow>();
    QApplication::setActiveWindow(window->Widget());
    QWidget* button = window->button->Widget();
    button->setFocus();
    // Space, Return and Enter each push once, and Ctrl+Return adds nothing, so three actions are
    // expected.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(button, key);
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(gEvents, std::vector<std::string>(3, "action button"));
}

} // namespace
