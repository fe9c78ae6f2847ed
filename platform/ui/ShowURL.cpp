#include "ShowURL.h"

#include "log/DebugLog.h"
#include "services/TestReplacement.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
using Replacement = TestReplacement<ShowURLHandler, struct ShowURLTag>;
} // namespace

bool ShowURL(std::string_view url)
{
    const std::string text(url);
    const ShowURLHandler& handler = Replacement::Current();
    const bool opened = handler ? handler(text) : QDesktopServices::openUrl(QUrl(QString::fromStdString(text)));
    if (!opened) System::DebugLog("ShowURL: no browser opened " + text);
    return opened;
}

ShowURLHandler SetShowURLHandler(ShowURLHandler handler) { return Replacement::Set(std::move(handler)); }
