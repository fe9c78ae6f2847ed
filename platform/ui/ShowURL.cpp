#include "ShowURL.h"

#include "services/DebugLog.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

ShowURLHandler& Handler()
{
    static ShowURLHandler handler;
    return handler;
}

} // namespace

bool ShowURL(std::string_view url)
{
    const std::string text(url);
    const ShowURLHandler& handler = Handler();
    const bool opened = handler ? handler(text) : QDesktopServices::openUrl(QUrl(QString::fromStdString(text)));
    if (!opened) System::DebugLog("ShowURL: no browser opened " + text);
    return opened;
}

ShowURLHandler SetShowURLHandler(ShowURLHandler handler) { return std::exchange(Handler(), std::move(handler)); }
