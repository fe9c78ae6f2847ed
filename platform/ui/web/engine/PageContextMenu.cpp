#include "PageContextMenu.h"

#include "../../ToolkitTranslations.h"

#include <QAction>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <iterator>

namespace {

// Each asks the engine for a download, which nobody here takes.
constexpr QWebEnginePage::WebAction kNothingDone[] = {QWebEnginePage::SavePage, QWebEnginePage::DownloadLinkToDisk,
                                                      QWebEnginePage::DownloadImageToDisk,
                                                      QWebEnginePage::DownloadMediaToDisk};

// Separators left at either end or side by side once entries are gone.
void DropLooseSeparators(QMenu* menu)
{
    bool lastWasSeparator = true; // a separator at the top is loose
    QAction* last = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() && lastWasSeparator) {
            menu->removeAction(action);
            continue;
        }
        lastWasSeparator = action->isSeparator();
        last = action;
    }
    if (last && last->isSeparator()) menu->removeAction(last);
}

} // namespace

QMenu* PageContextMenu::Make(QWebEngineView* view)
{
    if (!view->lastContextMenuRequest()) return nullptr;
    QMenu* menu = view->createStandardContextMenu();
    QWebEnginePage* page = view->page();
    for (const QWebEnginePage::WebAction kind : kNothingDone) menu->removeAction(page->action(kind));
    DropLooseSeparators(menu);
    return menu;
}

void PageContextMenu::Attach(QWebEngineView* view)
{
    // Before the first menu: the engine names its entries when they are first asked for.
    static const bool translated = InstallToolkitTranslation("qtwebengine");
    (void)translated;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& at) {
        QMenu* menu = Make(view);
        if (!menu) return;
        menu->setAttribute(Qt::WA_DeleteOnClose, true);
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        menu->popup(view->mapToGlobal(at));
    });
}
