// What assistive technology is told of the controls, read through the toolkit's accessibility
// interfaces as the AT-SPI bridge reads them.
#include "UiTestSupport.h"

#include "ui/Canvas.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FormWindow : public Window {
public:
    explicit FormWindow(Frame frame = DocumentWindow) : frame_(frame) {}

    TabPanel* panel = nullptr;
    Label* caption = nullptr;
    PopupMenu* menu = nullptr;
    PushButton* button = nullptr;
    ListBox* list = nullptr;
    Canvas* area = nullptr;
    std::vector<std::string> pushes;

protected:
    void Layout() override
    {
        SetTitle("Form");
        SetSize(600, 500);
        SetFrame(frame_);
    }
    void CreateControls() override
    {
        button = Add<PushButton>("button");
        button->SetBounds(20, 460, 95, 20);
        button->SetCaption("Send");
        button->Action = [this](PushButton&) {
            pushes.push_back(Keyboard::AsyncOptionKey() ? "with Option" : "plain");
        };
        panel = Add<TabPanel>("panel");
        panel->SetBounds(20, 14, 560, 434);
        panel->AppendTab("Description");
        panel->AppendTab("Your details");
        caption = Add<Label>("caption");
        caption->SetBounds(40, 222, 135, 20);
        caption->SetText("Classification:");
        menu = Add<PopupMenu>("menu");
        menu->SetBounds(187, 221, 373, 20);
        for (const char* row : {"Crash", "Application froze", "Data loss"}) menu->AddRow(row);
        panel->Adopt(*caption, 2);
        panel->Adopt(*menu, 2);
        caption->SetLabelFor(*menu);
        list = Add<ListBox>("list");
        list->SetBounds(40, 60, 500, 140);
        list->SetColumnCount(3);
        panel->Adopt(*list, 1);
        area = Add<Canvas>("area");
        area->SetBounds(550, 60, 13, 13);
        area->SetAcceptFocus(true);
        panel->Adopt(*area, 1);
    }

private:
    Frame frame_;
};

QAccessibleInterface* Read(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(accessible, nullptr);
    return accessible;
}

class AccessibleControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void TearDown() override { CloseAllWindows(); }
};

// The toolkit names a popup menu after its selected row once one is picked; the label must stay.
TEST_F(AccessibleControlsTest, APopupMenuKeepsItsLabelInItsNameWhenARowIsPicked)
{
    auto window = Window::New<FormWindow>();
    QAccessibleInterface* menu = Read(window->menu->Widget());
    EXPECT_EQ(menu->role(), QAccessible::ComboBox);
    EXPECT_EQ(menu->text(QAccessible::Name), "Classification:");
    window->menu->SetListIndex(1);
    EXPECT_EQ(menu->text(QAccessible::Name), "Classification: Application froze");
    EXPECT_EQ(menu->text(QAccessible::Value), "Application froze");
    // Its rows are there to be read, as the toolkit's own offers them.
    ASSERT_EQ(menu->childCount(), 1);
    EXPECT_EQ(menu->child(0)->childCount() > 0 ? menu->child(0)->role() : QAccessible::NoRole, QAccessible::List);
}

// From any control of the window, a popup menu's and a button beside the panel's too: the popup keeps
// its row, the focus stays where it was unless its page went.
TEST_F(AccessibleControlsTest, PageKeysTurnThePagesFromEveryControlOfTheWindow)
{
    auto window = Window::New<FormWindow>();
    QApplication::setActiveWindow(window->Widget());
    window->menu->SetListIndex(1);
    window->panel->SetValue(1);
    QWidget* box = window->menu->Widget();
    QWidget* button = window->button->Widget();
    QWidget* tabs = window->panel->Widget()->findChild<QTabBar*>();
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focusAfter;
    } presses[] = {
        {button, Qt::Key_PageDown, Qt::ControlModifier, button},
        {button, Qt::Key_Tab, Qt::ControlModifier, button},
        {box, Qt::Key_PageDown, Qt::ControlModifier, tabs},
        {button, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, button},
        {box, Qt::Key_PageUp, Qt::ControlModifier, tabs},
    };
    for (const auto& p : presses) {
        window->panel->SetValue(1); // the popup's page
        p.focus->setFocus();
        const int before = window->panel->Value();
        QTest::keyClick(p.focus, p.key, p.modifiers);
        EXPECT_NE(window->panel->Value(), before) << p.key;
        EXPECT_EQ(QApplication::focusWidget(), p.focusAfter) << p.key;
    }
    EXPECT_EQ(window->menu->ListIndex(), 1);

    // The popup open: the page keys close it and turn the page; its row stays.
    window->panel->SetValue(1);
    box->setFocus();
    static_cast<QComboBox*>(box)->showPopup();
    QWidget* rows = static_cast<QComboBox*>(box)->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->isVisible(); }));
    QTest::keyClick(rows, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->panel->Value(), 0);
    EXPECT_FALSE(rows->isVisible());
    EXPECT_EQ(window->menu->ListIndex(), 1);
}

// Alt with Return, Enter or Space presses the focused button as an Option-click does.
TEST_F(AccessibleControlsTest, AltWithTheKeysThatPressAButtonIsTheOptionClick)
{
    auto window = Window::New<FormWindow>();
    QApplication::setActiveWindow(window->Widget());
    QWidget* button = window->button->Widget();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Keyboard::SetAltKeyOverride(true); // the key is down while the press is handled
        QTest::keyClick(button, key, Qt::AltModifier);
        Keyboard::SetAltKeyOverride(std::nullopt);
    }
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(window->pushes, (std::vector<std::string>{"plain", "with Option", "with Option", "with Option"}));
}

// A list is named on its grid, which is what takes the focus, and the keyboard's cell in a row is one
// with text, not the row's picture.
TEST_F(AccessibleControlsTest, AListIsNamedAndItsFocusedCellHasText)
{
    auto window = Window::New<FormWindow>();
    window->list->SetAccessibleName("Installierte Programme");
    for (const char* name : {"Textwerk 2", "Tonstudio"}) {
        window->list->AddRow("");
        window->list->SetCell(window->list->LastIndex(), 1, name);
        window->list->SetCell(window->list->LastIndex(), 2, "/Applications");
    }
    QTableWidget* table = window->list->Table();
    EXPECT_EQ(Read(table)->text(QAccessible::Name), "Installierte Programme");
    EXPECT_EQ(window->list->AccessibleName(), "Installierte Programme");
    table->setCurrentIndex(table->model()->index(1, 0));
    EXPECT_EQ(table->currentIndex(), table->model()->index(1, 1));
    EXPECT_EQ(table->currentIndex().data().toString(), "Tonstudio");
    // A cell with text is kept.
    table->setCurrentIndex(table->model()->index(0, 2));
    EXPECT_EQ(table->currentIndex(), table->model()->index(0, 2));
}

TEST_F(AccessibleControlsTest, ACanvasIsDescribedAsItsWindowShowsItNow)
{
    auto window = Window::New<FormWindow>();
    std::string shown = "CPU: ?";
    window->area->Describe = [&shown](const Canvas&) { return shown; };
    QAccessibleInterface* area = Read(window->area->Widget());
    EXPECT_EQ(area->text(QAccessible::Description), "CPU: ?");
    shown = "CPU: Intel 2.3 GHz, Ampel grün, kompatibel";
    EXPECT_EQ(area->text(QAccessible::Description), "CPU: Intel 2.3 GHz, Ampel grün, kompatibel");
}

// A canvas the keyboard presses is a button, one that shows a named picture an image (a light, which
// screen readers read out), any other is drawn space.
TEST_F(AccessibleControlsTest, ACanvasIsAButtonAnImageOrNothing)
{
    auto window = Window::New<FormWindow>();
    QAccessibleInterface* area = Read(window->area->Widget());
    EXPECT_EQ(area->role(), QAccessible::Button);
    window->area->SetAcceptFocus(false);
    EXPECT_EQ(area->role(), QAccessible::Client);
    window->area->SetAccessibleName("CPU: Ampel grün, kompatibel");
    EXPECT_EQ(area->role(), QAccessible::Graphic);
}

// A modal dialog is told as a dialog, in the modal state while it holds the application; a document
// window as a window.
TEST_F(AccessibleControlsTest, AModalDialogIsADialogInTheModalState)
{
    auto document = Window::New<FormWindow>();
    EXPECT_EQ(Read(document->Widget())->role(), QAccessible::Window);
    EXPECT_FALSE(Read(document->Widget())->state().modal);
    document->Close();

    auto dialog = Window::New<FormWindow>(Window::ModalDialog);
    QAccessibleInterface* form = Read(dialog->Widget());
    EXPECT_EQ(form->role(), QAccessible::Dialog);
    EXPECT_EQ(form->text(QAccessible::Name), "Form");
    bool modal = false;
    QTimer::singleShot(0, [&] {
        modal = form->state().modal;
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_TRUE(modal);
}

} // namespace
