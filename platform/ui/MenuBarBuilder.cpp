#include "MenuBarBuilder.h"

#include "EventGuard.h"
#include "MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace MenuBarBuilder {
namespace {

using Chooser = std::function<void(const std::string&)>;

void AddItems(QMenu* menu, const MenuItem& parent, const Chooser& choose, bool& aboutPlaced)
{
    for (std::size_t i = 0; i < parent.Count(); ++i) {
        const MenuItem& item = *parent.Item(i);
        const QString name = QString::fromStdString(item.Name());
        if (item.IsSeparator()) {
            menu->addSeparator()->setObjectName(name);
            continue;
        }
        const QString text = QString::fromStdString(item.Text());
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
    for (std::size_t i = 0; i < model.Count(); ++i) {
        const MenuItem& menuItem = *model.Item(i);
        QMenu* menu = bar->addMenu(QString::fromStdString(menuItem.Text()));
        menu->setObjectName(QString::fromStdString(menuItem.Name()));
        AddItems(menu, menuItem, choose, aboutPlaced);
    }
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
