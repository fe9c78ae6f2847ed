#include "Member.h"

#include "runtime/TextToolkit.h"
#include "services/DebugLog.h"

#include <algorithm>
#include <mutex>

namespace Companion {

namespace {
std::mutex gMutex;
std::vector<std::string> gTexts;

bool Apply(const zelvanto::machine::MemberFailure* failure)
{
    if (!failure) return false;
    if (failure->kind == zelvanto::machine::MemberFailure::Kind::Raise)
        HostServices::RaisePending(failure->exceptionClass, failure->message);
    return true;
}
} // namespace

std::string MemberKey(std::string_view text)
{
    std::size_t end = text.find('(');
    for (std::size_t i = 0; i + 4 <= std::min(end, text.size()); ++i) {
        const std::string_view part = text.substr(i, 4);
        if (Text::Same(part, " as ")) {
            end = i;
            break;
        }
    }
    std::string key(text.substr(0, end));
    for (std::string_view suffix : {".Get", ".Set"})
        if (key.ends_with(suffix)) key.resize(key.size() - suffix.size());
    return key;
}

bool ForcedFailure(std::string_view lookupText) { return Apply(Mac().failureFor(MemberKey(lookupText))); }

bool ForcedConstructionFailure(std::string_view className)
{
    return Apply(Mac().failureFor(std::string(className) + ".Constructor"));
}

const std::vector<std::string>& RegisteredTexts() { return gTexts; }

void Record(std::string text, void* function)
{
    std::lock_guard lock(gMutex);
    if (Registry::Instance().AddMember(text, function)) gTexts.push_back(std::move(text));
}

} // namespace Companion
