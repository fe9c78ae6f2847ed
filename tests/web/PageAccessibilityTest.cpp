// The forum window's page for those who use the keyboard or cannot read English: the engine's context
// menu in German, without the entries that would do nothing, and a page's alert that starts on OK.
#include "ForumFromMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PageAccessibilityTest : public ForumFromMainWindow {
protected:
    void OpenForumShowing(const char* page, const char* title)
    {
        ASSERT_NO_FATAL_FAILURE(OpenForumOn(page));
        ASSERT_TRUE(WaitFor([&] { return forum_->Title() == title; })) << forum_->Title();
    }
};

QMenu* ShownMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) return menu;
    return nullptr;
}

TEST_F(PageAccessibilityTest, TheContextMenuIsGermanAndOffersNothingThatDoesNothing)
{
    OpenForumShowing("<title>Seite</title><body style='height:2000px'><p>Text</p></body>", "Seite");
    QWidget* view = forum_->web().EngineWidget();
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    QMenu* menu = nullptr;
    // The engine asks for the menu once the page has taken the click.
    ASSERT_TRUE(WaitFor([&] {
        if ((menu = ShownMenu())) return true;
        QTest::mouseClick(input, Qt::RightButton, {}, QPoint(200, 300));
        return WaitFor([&] { return (menu = ShownMenu()) != nullptr; }, 2000);
    })) << "no context menu";
    std::vector<std::string> entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) entries.push_back(action->text().remove('&').toStdString());
    menu->close();
    for (const char* german : {"Zurück", "Vorwärts", "Neu laden"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), german), entries.end()) << german;
    for (const std::string& entry : entries) {
        EXPECT_NE(entry, "Seite speichern") << "saving does nothing here";
        for (const char* english : {"Back", "Forward", "Reload", "Save page", "View page source"})
            EXPECT_NE(entry, english);
    }
}

TEST_F(PageAccessibilityTest, APagesAlertStartsOnOK)
{
    OpenForumShowing("<title>Hinweis</title><script>setTimeout(() => alert('Gespeichert'), 200)</script>", "Hinweis");
    // The alert runs an event loop of its own: the test looks from a timer inside it, and notes what
    // has the focus before it answers (the dialog is gone afterwards).
    std::string focus;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || dialog->objectName() != "PageDialog" || !dialog->isVisible() || !focus.empty()) continue;
            const QWidget* taker = dialog->focusWidget();
            const auto* button = qobject_cast<const QPushButton*>(taker);
            focus = button  ? "button " + button->text().toStdString()
                    : taker ? taker->metaObject()->className()
                            : "nothing";
            dialog->accept();
        }
    });
    look.start(20);
    ASSERT_TRUE(WaitFor([&] { return !focus.empty(); })) << "no alert";
    EXPECT_EQ(focus, "button OK");
}

} // namespace
