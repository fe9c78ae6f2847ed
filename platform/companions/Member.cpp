/*
 * Applies the failures the machine profile forces and records which lookup texts were registered,
 * for the Guarded wrappers and Add.
 */
#include "Member.h"

#include "log/DebugLog.h"

#include <algorithm>
#include <mutex>

namespace Companion {

namespace {
std::mutex gMutex;
std::vector<std::string> gTexts;

bool Apply(const zelvanto::machine::MemberFailure* failure)
{
    if (!failure) return false;
    // A failure that does not raise sets no exception but still returns true, so the wrapper
    // answers a default value.
    if (failure->kind == zelvanto::machine::MemberFailure::Kind::Raise)
        HostServices::RaisePending(failure->exceptionClass, failure->message);
    return true;
}
} // namespace

bool ForcedFailure(std::string_view memberKey) { return Apply(Mac().failureFor(memberKey)); }

bool ForcedConstructionFailure(std::string_view className)
{
    return Apply(Mac().failureFor(std::string(className) + ".Constructor"));
}

const std::vector<std::string>& RegisteredTexts() { return gTexts; }

void Record(std::string text, void* function)
{
    std::lock_guard lock(gMutex);
    // A text is listed only when AddMember reports success.
    if (Registry::Instance().AddMember(text, function)) gTexts.push_back(std::move(text));
}

} // namespace Companion
