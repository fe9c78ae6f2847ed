// A page's own dialogs (alert, confirm, prompt) in the forum window, opened from the main window on a
// loopback server: they hold the page, never the app.

#include "ForumFromMainWindow.h"

#include "scanners/Programme.h"
#include "scanners/SystemExtensionsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>
#include <string>

namespace {

constexpr char kAlertLoop[] = "<title>Schleife</title><script>"
                              "setTimeout(() => { for (;;) alert('Zelvanto: Fehler 17') }, 300)</script>";
// Asks once of each kind, then counts the alerts of a series of twenty that were answered.
constexpr char kQuestions[] = "<title>Fragen</title><script>setTimeout(() => {"
                              "  const c = confirm('Weiter?'); const p = prompt('Name?', 'Anna');"
                              "  let n = 0; for (let i = 0; i < 20; ++i) { alert('Nummer ' + i); ++n; }"
                              "  document.title = [c, p, n].join(' ');"
                              "}, 300)</script>";

QDialog* ShownPageDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "PageDialog" && widget->isVisible()) return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// Steps run by a timer, each until it returns true, so that they also run while a page's dialog waits
// in an event loop of its own, where the test's own code does not get control.
class Script {
public:
    explicit Script(std::deque<std::function<bool()>> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!steps_.empty() && steps_.front()()) steps_.pop_front();
        });
        timer_.start(20);
    }
    bool Done() const { return steps_.empty(); }

private:
    std::deque<std::function<bool()>> steps_;
    QTimer timer_;
};

class PageDialogTest : public ForumFromMainWindow {
protected:
    // Pressed and released through the window system, as the user's mouse would: a window that a
    // modal dialog blocks never sees it.
    static void RealClick(const Control& button)
    {
        QWidget* widget = button.Widget();
        QWindow* window = widget->window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, widget->mapTo(widget->window(), widget->rect().center()));
    }
};

TEST_F(PageDialogTest, AnAlertLoopLeavesTheMainWindowUsableAndTheForumWindowClosable)
{
    OpenForumOn(kAlertLoop);
    QWidget* forumWidget = forum_->Widget();
    QString message;
    bool ownedByForum = false;
    bool appModal = true;
    bool pageShut = false;
    Script script({
        [&] {
            QDialog* dialog = ShownPageDialog();
            if (!dialog) return false;
            message = dialog->findChild<QLabel*>()->text();
            ownedByForum = dialog->parentWidget() == forumWidget;
            appModal = dialog->isModal() || dialog->windowModality() != Qt::NonModal;
            pageShut = !forum_->web().EngineWidget()->isEnabled();
            return true;
        },
        [&] {
            RealClick(main_->ExtensionsButton());
            return true;
        },
        [&] { return Window::Find<SystemExtensionsWindow>() != nullptr; },
        [&] {
            // The close command through the window system, into the forum window.
            forumWidget->activateWindow();
            QTest::keyClick(forumWidget->windowHandle(), Qt::Key_W, Qt::ControlModifier);
            return true;
        },
        [&] { return !forum_->IsOpen(); },
    });
    EXPECT_TRUE(WaitFor([&] { return script.Done(); })) << "the script stalled";
    forum_.reset();
    EXPECT_EQ(message, "Zelvanto: Fehler 17");
    EXPECT_TRUE(ownedByForum);
    EXPECT_FALSE(appModal);
    EXPECT_TRUE(pageShut) << "the page takes no input while its dialog is open";
    EXPECT_TRUE(WaitFor([] { return !ShownPageDialog() && !Window::Find<ForumFenster>(); }));

    // And the main window answers on.
    RealClick(main_->PPCButton());
    EXPECT_TRUE(WaitFor([] { return Window::Find<Programme>() != nullptr; }));
}

TEST_F(PageDialogTest, ConfirmAndPromptAnswerAndASeriesCanBeStopped)
{
    OpenForumOn(kQuestions);
    std::vector<bool> offered; // per dialog: whether it offered to stop the page's dialogs
    const auto answer = [&](const std::function<void(QDialog&)>& act) {
        return [&, act] {
            QDialog* dialog = ShownPageDialog();
            if (!dialog) return false;
            QCheckBox* stop = dialog->findChild<QCheckBox*>();
            offered.push_back(stop != nullptr);
            act(*dialog);
            return true;
        };
    };
    Script script({
        answer([](QDialog& dialog) { dialog.accept(); }),
        answer([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText("Bernd");
            dialog.accept();
        }),
        answer([](QDialog& dialog) { dialog.accept(); }),
        answer([](QDialog& dialog) {
            dialog.findChild<QCheckBox*>()->setChecked(true);
            dialog.accept();
        }),
    });
    EXPECT_TRUE(WaitFor([&] { return script.Done(); })) << "the script stalled";
    EXPECT_TRUE(WaitFor([&] { return forum_->Title() == "true Bernd 20"; })) << forum_->Title();
    EXPECT_FALSE(ShownPageDialog());
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_FALSE(offered[0]) << "the first dialog offers nothing";
    EXPECT_TRUE(offered[1]);
}

// The page's confirm in the engine's own words for leaving is the page's question all the same: a
// series of them can be stopped like any other.
TEST_F(PageDialogTest, AConfirmWordedAsTheLeaveQuestionCanBeStopped)
{
    OpenForumOn("<title>Falle</title><script>setTimeout(() => { let n = 0; for (let i = 0; i < 20; ++i) {"
                "  confirm('Are you sure you want to leave this page? Changes that you made may not be saved.');"
                "  ++n; } document.title = 'Ende ' + n; }, 300)</script>");
    std::vector<bool> offered;
    const auto answer = [&] {
        QDialog* dialog = ShownPageDialog();
        if (!dialog) return false;
        QCheckBox* stop = dialog->findChild<QCheckBox*>();
        offered.push_back(stop != nullptr);
        if (stop) stop->setChecked(true);
        dialog->accept();
        return true;
    };
    Script script({answer, answer});
    EXPECT_TRUE(WaitFor([&] { return script.Done(); })) << "the script stalled";
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_TRUE(offered[1]) << "the second question in a row offers to stop the page's dialogs";
    EXPECT_TRUE(WaitFor([&] { return forum_->Title() == "Ende 20"; })) << forum_->Title();
    EXPECT_FALSE(ShownPageDialog());
}

// However long the page's text, in lines or in one word, the dialog fits on the screen with its
// buttons and the offer to stop.
TEST_F(PageDialogTest, ADialogFitsOnTheScreenWhateverThePagesText)
{
    OpenForumOn("<title>Lang</title><script>setTimeout(() => {"
                "  alert('Zeile\\n'.repeat(3000)); alert('W'.repeat(3000)); document.title = 'Ende';"
                "}, 300)</script>");
    std::vector<std::string> outside; // per dialog: what lies off the screen
    const auto look = [&] {
        QDialog* dialog = ShownPageDialog();
        if (!dialog) return false;
        const QRect screen = dialog->screen()->availableGeometry();
        std::string off;
        if (!screen.contains(dialog->frameGeometry())) off += "dialog ";
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (!screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                off += button->text().toStdString() + " ";
        outside.push_back(off);
        dialog->accept();
        return true;
    };
    Script script({look, look});
    EXPECT_TRUE(WaitFor([&] { return script.Done(); })) << "the script stalled";
    EXPECT_TRUE(WaitFor([&] { return forum_->Title() == "Ende"; })) << forum_->Title();
    EXPECT_EQ(outside, (std::vector<std::string>{"", ""}));
}

// The window goes while the engine still waits on the page's dialog: the engine's call returns
// before the page is deleted, and nothing is left showing.
TEST_F(PageDialogTest, AWindowDestroyedUnderItsDialogTakesTheDialogAlong)
{
    OpenForumOn(kAlertLoop);
    Script script({
        [&] {
            if (!ShownPageDialog()) return false;
            forum_->Close();
            forum_.reset();
            // Still inside the dialog's event loop: the window is destroyed here.
            QTest::qWait(100);
            return true;
        },
    });
    EXPECT_TRUE(WaitFor([&] { return script.Done(); })) << "the script stalled";
    EXPECT_TRUE(WaitFor([] { return !ShownPageDialog() && !Window::Find<ForumFenster>(); }));
    RealClick(main_->PPCButton());
    EXPECT_TRUE(WaitFor([] { return Window::Find<Programme>() != nullptr; }));
}

// The question before leaving a page the user has touched: in the app's words, with a button that
// says what it does, and, asked on its own, without the offer to stop the page's dialogs.
TEST_F(PageDialogTest, TheQuestionBeforeLeavingIsTheAppsAndLetsThePageGo)
{
    OpenForumOn("<title>Entwurf</title><body style='margin:0;height:400px'><script>"
                "onbeforeunload = event => { event.preventDefault(); event.returnValue = ''; };"
                "onmousedown = () => { document.title = 'Berührt' }</script></body>");
    ASSERT_TRUE(WaitFor([&] { return forum_->Title() == "Entwurf"; }));
    // The engine asks only when the user has touched the page. A click sent before the page takes
    // input is dropped on a slow machine, so it is sent again until the page has seen one.
    QWidget* view = forum_->web().EngineWidget();
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    ASSERT_TRUE(WaitFor([&] {
        if (forum_->Title() == "Berührt") return true;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::qWait(200);
        return forum_->Title() == "Berührt";
    })) << forum_->Title();
    server_.AddPage("/other", "<title>Andere</title>");
    std::string question;
    bool offered = true;
    Script script({[&] {
        QDialog* dialog = ShownPageDialog();
        if (!dialog) return false;
        question = dialog->findChild<QLabel*>()->text().toStdString();
        offered = dialog->findChild<QCheckBox*>() != nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Verlassen") button->click();
        return true;
    }});
    forum_->web().LoadURL(server_.Url("/other"));
    EXPECT_TRUE(WaitFor([&] { return script.Done() && forum_->Title() == "Andere"; })) << forum_->Title();
    EXPECT_EQ(question, "Möchten Sie diese Seite verlassen? Ihre Änderungen werden möglicherweise nicht gespeichert.");
    EXPECT_FALSE(offered);
}

} // namespace
