#include "ShowURL.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

ShowURLHandler& Handler()
{
    static ShowURLHandler handler;
    return handler;
}

} // namespace

void ShowURL(std::string_view url)
{
    const std::string text(url);
    if (const ShowURLHandler& handler = Handler()) {
        handler(text);
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(text)));
}

ShowURLHandler SetShowURLHandler(ShowURLHandler handler) { return std::exchange(Handler(), std::move(handler)); }
