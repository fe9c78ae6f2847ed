/*
 * Tests the window menu bar built from a MenuItem model. SampleBar builds two menus with a
 * separator and with AppleMenuItem and QuitMenuItem entries, whose shortcuts are written in
 * framework form such as "Cmd+W". MenuWindow attaches that bar in Layout. The tests find each
 * QAction by its item's name, then check its text, shortcut, role and state, open menus from the
 * keyboard, and dispatch items to window and application handlers. They also check the default
 * Close and Quit behaviour and the standard edit items against a TextArea. TearDown also
 * unregisters the application, so a CountingApp registered by one test does not reach the next.
 */
#include "UiTestSupport.h"

#include "ui/MenuBarBuilder.h"
#include "ui/MenuItem.h"
#include "ui/TextArea.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Item defaults to MenuItem; the special subclasses are made through the same helper so that name,
// text and shortcut are set alike.
template <class Item = MenuItem>
std::shared_ptr<Item> Make(const char* name, const char* text, const char* shortcut = "")
{
    auto item = std::make_shared<Item>();
    item->SetName(name);
    item->SetText(text);
    item->SetKeyboardShortcut(shortcut);
    return item;
}

std::shared_ptr<MenuBar> SampleBar()
{
    auto bar = std::make_shared<MenuBar>();
    auto file = Make("FileMenu", "Ablage");
    file->Append(Make<AppleMenuItem>("AppleAbout", "Über..."));
    file->Append(Make<AppleMenuItem>("AboutUpdate", "Nach Aktualisierung suchen..."));
    file->Append(Make("FileClose", "Schließen", "Cmd+W"));
    // "E&xit" marks x as the item's letter. The keyboard test chooses it with X, and assistive
    // technology is expected to read it as "Exit".
    file->Append(Make<QuitMenuItem>("FileQuit", "E&xit", "Cmd+Q"));
    bar->Append(file);
    auto edit = Make("BearbeitenMenu", "Bearbeiten");
    edit->Append(Make("EditUndo", "Rückgängig", "Cmd+Z"));
    // The text "-" makes a separator; the first test checks that its action isSeparator.
    edit->Append(Make("UntitledSeparator0", "-"));
    edit->Append(Make("EditCut", "Ausschneiden", "Cmd+X"));
    edit->Append(Make("EditSelectAll", "Alles auswählen", "Cmd+A"));
    bar->Append(edit);
    return bar;
}

class MenuWindow : public Window {
public:
    TextArea* text = nullptr;

protected:
    void Layout() override
    {
        SetSize(300, 200);
        // SampleBar is called for each window, so every window builds its bar from a fresh model.
        SetMenuBar(SampleBar());
    }
    void CreateControls() override
    {
        text = Add<TextArea>("text");
        text->SetBounds(0, 0, 300, 200);
        text->SetText("some words");
    }
};

// An empty subclass is enough to register an Application instance that holds handlers.
class CountingApp : public Application {};

// A menu text as it is shown: "&x" is an underlined x, "&&" an ampersand.
QString Shown(QString text) { return text.replace(QRegularExpression("&(.)"), "\\1"); }

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void TearDown() override
    {
        CloseAllWindows();
        // Registering nullptr removes the application a test registered.
        Application::Register(nullptr);
    }
    // Actions carry their item's name as object name, so a search of the window's widget tree
    // finds them.
    static QAction* Action(Window& w, const char* name) { return w.Widget()->findChild<QAction*>(name); }
};

TEST_F(MenuTest, EveryWindowGetsMenusBuiltFromTheModel)
{
    auto w = Window::New<MenuWindow>();
    auto* bar = w->Widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(Shown(bar->actions()[0]->text()), "Ablage");
    EXPECT_EQ(Shown(bar->actions()[1]->text()), "Bearbeiten");
    // The content keeps the full 200-pixel height given to SetSize, so the bar is outside it.
    EXPECT_EQ(w->Content()->height(), 200); // the bar sits above the content area

    struct Expected {
        const char* name;
        const char* text;
        QKeySequence shortcut;
        QAction::MenuRole role;
    };
    // AppleAbout gets AboutRole, the other AppleMenuItem ApplicationSpecificRole, and the
    // QuitMenuItem QuitRole. Each "Cmd" becomes "Ctrl", and items without a shortcut have an empty
    // sequence.
    const Expected expected[] = {
        {"AppleAbout", "Über...", {}, QAction::AboutRole},
        {"AboutUpdate", "Nach Aktualisierung suchen...", {}, QAction::ApplicationSpecificRole},
        {"FileClose", "Schließen", QKeySequence("Ctrl+W"), QAction::NoRole},
        {"FileQuit", "E&xit", QKeySequence("Ctrl+Q"), QAction::QuitRole},
        {"EditUndo", "Rückgängig", QKeySequence("Ctrl+Z"), QAction::NoRole},
    };
    for (const Expected& e : expected) {
        QAction* action = Action(*w, e.name);
        ASSERT_NE(action, nullptr) << e.name;
        // Both sides go through Shown, so where "&" letter marks fall does not affect the check.
        EXPECT_EQ(Shown(action->text()), Shown(QString::fromUtf8(e.text))) << e.name;
        EXPECT_EQ(action->shortcut(), e.shortcut) << e.name;
        EXPECT_EQ(action->menuRole(), e.role) << e.name;
        EXPECT_TRUE(action->isEnabled()) << e.name;
    }
    ASSERT_NE(Action(*w, "UntitledSeparator0"), nullptr);
    EXPECT_TRUE(Action(*w, "UntitledSeparator0")->isSeparator());
}

// F10 opens the first menu, Alt and a title's letter its menu, a letter in an open menu chooses its
// item; what the menus show to the eye and to assistive technology stays the model's text.
TEST_F(MenuTest, MenusOpenAndChooseFromTheKeyboard)
{
    auto w = Window::New<MenuWindow>();
    std::vector<std::string> chosen;
    for (const char* item :
         {"AppleAbout", "AboutUpdate", "FileClose", "FileQuit", "EditUndo", "EditCut", "EditSelectAll"})
        w->AddMenuHandler(item, [&chosen, item] {
            chosen.emplace_back(item);
            return true;
        });
    w->Show();
    QApplication::setActiveWindow(w->Widget());
    w->text->Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->text->Editor(); }));

    // Per the expected choices: N chooses "Nach Aktualisierung suchen...", and S chooses
    // "Schließen". In Bearbeiten, R and A take the first two items, so "Alles auswählen" is chosen
    // with L.
    const struct {
        QKeyCombination opener;
        const char* menu;
        Qt::Key letter;
        const char* item;
    } cases[] = {
        {Qt::Key_F10, "FileMenu", Qt::Key_N, "AboutUpdate"},
        {Qt::ALT | Qt::Key_A, "FileMenu", Qt::Key_S, "FileClose"},
        {Qt::ALT | Qt::Key_A, "FileMenu", Qt::Key_X, "FileQuit"}, // the letter its text marks
        {Qt::ALT | Qt::Key_B, "BearbeitenMenu", Qt::Key_R, "EditUndo"},
        {Qt::ALT | Qt::Key_B, "BearbeitenMenu", Qt::Key_A, "EditCut"},
        {Qt::ALT | Qt::Key_B, "BearbeitenMenu", Qt::Key_L, "EditSelectAll"}, // both initials taken
    };
    for (const auto& c : cases) {
        chosen.clear();
        // The QKeyCombination is split into key and modifiers, which keyClick takes separately.
        QTest::keyClick(w->text->Editor(), c.opener.key(), c.opener.keyboardModifiers());
        // The opened menu is the active popup, and its object name is the model's menu name.
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << c.menu;
        EXPECT_EQ(menu->objectName(), c.menu);
        QTest::keyClick(menu, c.letter);
        EXPECT_EQ(chosen, std::vector<std::string>{c.item}) << c.menu << " " << c.item;
        // Any popup still open is closed, so the next case opens its menu from the editor.
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    }

    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w->Widget()->findChild<QMenuBar*>());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->childCount(), 2);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "Ablage");
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Bearbeiten");
    QAccessibleInterface* file = QAccessible::queryAccessibleInterface(w->Widget()->findChild<QMenu*>("FileMenu"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->child(0)->text(QAccessible::Name), "Über...");
    // Index 3 is FileQuit after the other three File items; its name is "Exit" without the "&" of
    // its text.
    EXPECT_EQ(file->child(3)->text(QAccessible::Name), "Exit");
}

TEST(MenuShortcut, FrameworkModifiersBecomeTheToolkitsWhateverTheirCase)
{
    const struct {
        const char* framework;
        QKeySequence toolkit;
    } cases[] = {
        {"Cmd+W", QKeySequence("Ctrl+W")},
        {"command+shift+z", QKeySequence("Ctrl+Shift+Z")},
        {"Option+Cmd+X", QKeySequence("Alt+Ctrl+X")},
        {"opt+F1", QKeySequence("Alt+F1")},
        {"Ctrl+Q", QKeySequence("Ctrl+Q")},
        {"", QKeySequence()},
    };
    // "Cmd" and "command" become Ctrl, and "Option" and "opt" become Alt, in any letter case.
    // "Ctrl" stays Ctrl, and an empty string gives an empty sequence.
    for (const auto& c : cases) EXPECT_EQ(MenuBarBuilder::Shortcut(c.framework), c.toolkit) << c.framework;
}

TEST_F(MenuTest, WindowHandlerComesBeforeTheApplicationsAndQuitIsTheDefault)
{
    auto app = std::make_shared<CountingApp>();
    Application::Register(app);
    std::vector<std::string> calls;
    app->AddMenuHandler("FileClose", [&] {
        calls.push_back("app FileClose");
        return true;
    });
    // The lowercase name still receives AppleAbout in the checks below, so item names are matched
    // regardless of case.
    app->AddMenuHandler("appleabout", [&] {
        calls.push_back("app AppleAbout");
        return true;
    });
    auto w = Window::New<MenuWindow>();
    w->AddMenuHandler("FileClose", [&] {
        calls.push_back("window FileClose");
        return true;
    });

    // FileClose has a window handler, so the application's handler for it is never called.
    // AppleAbout has no window handler, so it falls through to the application.
    Action(*w, "FileClose")->trigger();
    Action(*w, "AppleAbout")->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"window FileClose", "app AppleAbout"}));

    Action(*w, "FileQuit")->trigger();
    // With no handler, FileQuit asks the application to quit, so the later event loop returns 0 at
    // once.
    EXPECT_EQ(Application::RunEventLoop(), 0); // quit was asked before the loop ran: it returns at once
}

TEST_F(MenuTest, UnhandledCloseItemClosesAWindowThatHasACloseButton)
{
    for (const bool closeButton : {true, false}) {
        auto w = Window::New<MenuWindow>();
        // The first argument is the close button. An unhandled FileClose closes the window only
        // when that button is present.
        w->SetButtons(closeButton, true, false);
        Action(*w, "FileClose")->trigger();
        EXPECT_EQ(w->IsOpen(), !closeButton) << closeButton;
        // The window is closed anyway, so the next pass starts with no window open.
        w->Close();
    }
}

TEST_F(MenuTest, StandardEditItemsActOnTheFocusedText)
{
    auto w = Window::New<MenuWindow>();
    QApplication::setActiveWindow(w->Widget());
    w->text->Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->text->Editor(); }));
    // ChooseMenuItem runs the item's standard action on the focused editor.
    w->ChooseMenuItem("EditSelectAll");
    EXPECT_EQ(w->text->Editor()->textCursor().selectedText(), "some words");
}

TEST_F(MenuTest, ReadOnlyTextStaysAsBuiltWhateverEditItemIsChosen)
{
    auto w = Window::New<MenuWindow>();
    w->text->SetReadOnly(true);
    w->text->SetRTFData(R"({\rtf1 first line\par {\b second} line\par})");
    const std::string built = w->text->Text();
    QApplication::setActiveWindow(w->Widget());
    w->text->Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->text->Editor(); }));
    // The clipboard is refilled and all text selected before each item, so any paste, cut or clear
    // would change the text. EditPaste and EditClear are chosen by name, though SampleBar has no
    // items for them.
    for (const char* item : {"EditUndo", "EditSelectAll", "EditCut", "EditPaste", "EditClear", "EditUndo"}) {
        QApplication::clipboard()->setText("pasted");
        w->text->Editor()->selectAll();
        w->ChooseMenuItem(item);
        EXPECT_EQ(w->text->Text(), built) << item;
    }
    // Pressing Ctrl+Z directly must also leave the read-only text unchanged.
    QTest::keyClick(w->text->Editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->text->Text(), built);
    w->ChooseMenuItem("EditCopy");
    // Copy still works on read-only text; all of it is selected, so the clipboard gets the whole
    // text as built.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), built);

    // Editable text: undo takes back what was typed, not the text as built.
    w->text->SetReadOnly(false);
    w->text->SetRTFData(R"({\rtf1 built})");
    w->text->Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->text->Editor(), "!");
    EXPECT_EQ(w->text->Text(), "built!");
    w->ChooseMenuItem("EditUndo");
    // Two undos stop at "built", not at empty text, so setting RTF data does not enter the undo
    // history.
    w->ChooseMenuItem("EditUndo");
    EXPECT_EQ(w->text->Text(), "built");
}

} // namespace
