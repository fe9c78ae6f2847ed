#include "MenuBarBuilder.h"

#include "EventGuard.h"
#include "MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStringList>

namespace MenuBarBuilder {
namespace {

using Chooser = std::function<void(const std::string&)>;

// Where text marks its own key letter ("E&xit"); "&&" is an ampersand shown as it is. -1 for none.
qsizetype MarkedLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return i + 1;
        ++i;
    }
    return -1;
}

// The texts of parent's items as the toolkit shows them, each with a key letter of its own (underlined
// where it is shown): the letter the text marks itself, else the first free initial of a word, else
// the first free letter. The letters shown stay as they are; separators keep their text.
QStringList ItemTexts(const MenuItem& parent)
{
    QStringList texts;
    QString taken;
    for (std::size_t i = 0; i < parent.Count(); ++i) {
        texts << QString::fromStdString(parent.Item(i)->Text());
        if (const qsizetype at = MarkedLetter(texts.back()); at >= 0) taken += texts.back()[at].toLower();
    }
    for (qsizetype item = 0; item < texts.size(); ++item) {
        QString& text = texts[item];
        if (parent.Item(static_cast<std::size_t>(item))->IsSeparator() || MarkedLetter(text) >= 0) continue;
        qsizetype chosen = -1;
        for (const bool initialsOnly : {true, false}) {
            for (qsizetype i = 0; i < text.size() && chosen < 0; ++i) {
                const bool initial = i == 0 || !text[i - 1].isLetterOrNumber();
                if (text[i].isLetter() && (initial || !initialsOnly) && !taken.contains(text[i].toLower())) chosen = i;
            }
        }
        if (chosen < 0) continue;
        taken += text[chosen].toLower();
        text.insert(chosen, QLatin1Char('&'));
    }
    return texts;
}

void AddItems(QMenu* menu, const MenuItem& parent, const Chooser& choose, bool& aboutPlaced)
{
    const QStringList texts = ItemTexts(parent);
    for (std::size_t i = 0; i < parent.Count(); ++i) {
        const MenuItem& item = *parent.Item(i);
        const QString name = QString::fromStdString(item.Name());
        if (item.IsSeparator()) {
            menu->addSeparator()->setObjectName(name);
            continue;
        }
        const QString& text = texts[static_cast<qsizetype>(i)];
        if (item.Count() > 0) {
            QMenu* sub = menu->addMenu(text);
            sub->setObjectName(name);
            AddItems(sub, item, choose, aboutPlaced);
            continue;
        }
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(Shortcut(item.KeyboardShortcut()));
        action->setEnabled(item.AutoEnable());
        switch (item.Role()) {
        case MenuRole::Application:
            // The first application-menu item is the About item, as the platform's menus expect.
            action->setMenuRole(aboutPlaced ? QAction::ApplicationSpecificRole : QAction::AboutRole);
            aboutPlaced = true;
            break;
        case MenuRole::Quit: action->setMenuRole(QAction::QuitRole); break;
        case MenuRole::Normal: action->setMenuRole(QAction::NoRole); break;
        }
        const std::string itemName = item.Name();
        QObject::connect(action, &QAction::triggered, action,
                         [choose, itemName] { EventGuard::Dispatch([&] { choose(itemName); }); });
    }
}

} // namespace

QMenuBar* Build(const MenuBar& model, std::function<void(const std::string&)> choose, QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    bool aboutPlaced = false;
    const QStringList titles = ItemTexts(model);
    for (std::size_t i = 0; i < model.Count(); ++i) {
        const MenuItem& menuItem = *model.Item(i);
        QMenu* menu = bar->addMenu(titles[static_cast<qsizetype>(i)]);
        menu->setObjectName(QString::fromStdString(menuItem.Name()));
        AddItems(menu, menuItem, choose, aboutPlaced);
    }
    // F10 opens the first menu, as on the other desktops; Alt and a title's letter open its menu.
    auto* openFirst = new QShortcut(QKeySequence(Qt::Key_F10), bar);
    QObject::connect(openFirst, &QShortcut::activated, bar, [bar] {
        if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().constFirst());
    });
    return bar;
}

QKeySequence Shortcut(std::string_view frameworkShortcut)
{
    // Word by word, not by a regular expression: compiling one costs more than the whole menu bar.
    QStringList keys = QString::fromUtf8(frameworkShortcut.data(), static_cast<qsizetype>(frameworkShortcut.size()))
                           .split(QLatin1Char('+'));
    for (QString& key : keys) {
        const QString word = key.trimmed();
        if (word.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0) {
            key = QStringLiteral("Ctrl");
        } else if (word.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0 ||
                   word.compare(QLatin1String("Opt"), Qt::CaseInsensitive) == 0) {
            key = QStringLiteral("Alt");
        }
    }
    return QKeySequence::fromString(keys.join(QLatin1Char('+')), QKeySequence::PortableText);
}

} // namespace MenuBarBuilder
