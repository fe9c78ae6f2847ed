// The page's context menu: the engine's own, in German, without the entries that would do nothing
// here (saving the page, a link, an image or a medium: the viewer takes no downloads).
#pragma once

class QMenu;
class QWebEngineView;

namespace PageContextMenu {

// The view shows this menu from now on, in place of the engine's.
void Attach(QWebEngineView* view);
// The menu for the view's last context-menu request, owned by the caller; nullptr without one.
QMenu* Make(QWebEngineView* view);

} // namespace PageContextMenu
