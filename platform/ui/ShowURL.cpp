#include "ShowURL.h"

#include "log/DebugLog.h"
#include "services/Shell.h"
#include "services/TestReplacement.h"

namespace {
using Replacement = TestReplacement<ShowURLHandler, struct ShowURLTag>;
} // namespace

// The desktop's own opener, started as every child is (Shell): it inherits none of the descriptors
// the web engine or the toolkit hold.
bool ShowURL(std::string_view url)
{
    const std::string text(url);
    const ShowURLHandler& handler = Replacement::Current();
    const bool opened = handler ? handler(text) : Shell::StartDetached("xdg-open", {text});
    if (!opened) System::DebugLog("ShowURL: no browser opened " + text);
    return opened;
}

ShowURLHandler SetShowURLHandler(ShowURLHandler handler) { return Replacement::Set(std::move(handler)); }
