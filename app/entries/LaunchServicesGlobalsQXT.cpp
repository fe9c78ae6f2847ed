/*
 * Finds an installed application through a companion member named in CompanionTexts, with its
 * signature spelled out: three host strings in, one host object out.
 */
#include "LaunchServicesGlobalsQXT.h"

#include "companions/CompanionTexts.h"
#include "runtime/EntryTable.h"

namespace {
PluginEntry<REALobject(REALstring, REALstring, REALstring)> gFindApplication{CompanionTexts::kFindApplication};
} // namespace

Ref<FolderItem> LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT(std::string_view creator,
                                                                                  std::string_view bundleID,
                                                                                  std::string_view name)
{
    // All three texts become temporary host strings that live until the member returns. The answer
    // already holds the caller's reference, hence Adopt.
    Ref<Object> found = Ref<Object>::Adopt(gFindApplication(
        HostString::FromUTF8(creator).Get(), HostString::FromUTF8(bundleID).Get(), HostString::FromUTF8(name).Get()));
    return RefCast<FolderItem>(found);
}
