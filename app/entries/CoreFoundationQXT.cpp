/*
 * Wraps Core Foundation calls that go through plug-in entry points. Each wrapper passes its
 * handle's raw object to its entry and adopts the returned object into a Ref, and string results
 * come back as text through TakeText.
 */
#include "CoreFoundationQXT.h"

#include "EntryText.h"

#include "companions/CompanionTexts.h"
#include "runtime/EntryTable.h"

namespace {
using namespace CompanionTexts;
PluginEntry<REALobject(REALobject)> gNewCFURLFile{kNewCFURLFile};
PluginEntry<REALobject(REALobject)> gCreateBundleFromURL{kCreateBundleFromURL};
PluginEntry<REALobject(REALobject)> gCreateBundleFromFile{kCreateBundleFromFile};
PluginEntry<REALobject(REALobject)> gExecutableFile{kBundleExecutableFile};
PluginEntry<REALobject(REALobject)> gIdentifier{kBundleIdentifier};
PluginEntry<REALobject(REALobject)> gURLFile{kURLFile};
PluginEntry<REALstring(REALobject)> gStr{kStringStr};

Ref<Object> Take(REALobject result) { return Ref<Object>::Adopt(result); }
} // namespace

std::string CFStringQXT::Str() const { return TakeText(gStr(Handle().Get())); }

Ref<FolderItem> CFURLQXT::file() const
{
    Ref<Object> item = Take(gURLFile(Handle().Get()));
    // The result arrives as a plain object and is cast to FolderItem.
    return RefCast<FolderItem>(item);
}

CFURLQXT CFBundleQXT::ExecutableFile() const { return CFURLQXT(Take(gExecutableFile(Handle().Get()))); }
CFStringQXT CFBundleQXT::Identifier() const { return CFStringQXT(Take(gIdentifier(Handle().Get()))); }

CFURLQXT CFURLGlobalsQXT::NewCFURLQXTFile(const Ref<FolderItem>& f) { return CFURLQXT(Take(gNewCFURLFile(f.Get()))); }

CFBundleQXT CFBundleGlobalsQXT::CreateBundleQXT(const CFURLQXT& url)
{
    return CFBundleQXT(Take(gCreateBundleFromURL(url.Handle().Get())));
}

// This overload takes a file rather than a URL and goes through its own entry point.
CFBundleQXT CFBundleGlobalsQXT::CreateBundleQXT(const Ref<FolderItem>& file)
{
    return CFBundleQXT(Take(gCreateBundleFromFile(file.Get())));
}
