/*
 * Implements the CoreFoundation wrappers by forwarding each method to one companion member in the
 * entry table. Each member gets the raw host pointer of a handle or FolderItem and returns a
 * result that already carries one reference for the caller. Take or TakeText adopts that
 * reference, so it is released exactly once. A nil result gives a wrapper whose operator bool is
 * false.
 */
#include "CoreFoundationQXTEntries.h"

#include "EntryText.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace {
using namespace zelvanto::machine::companion;
PluginEntry gNewCFURLFile{kNewCFURLFile};
PluginEntry gCreateBundleFromURL{kCreateBundleFromURL};
PluginEntry gCreateBundleFromFile{kCreateBundleFromFile};
PluginEntry gExecutableFile{kBundleExecutableFile};
PluginEntry gIdentifier{kBundleIdentifier};
PluginEntry gURLFile{kURLFile};
PluginEntry gStr{kStringStr};

// Adopts rather than retains, because the entry's result already holds the caller's reference.
Ref<Object> Take(REALobject result) { return Ref<Object>::Adopt(result); }
} // namespace

std::string CFStringQXT::Str() const { return TakeText(gStr(Handle().Get())); }

Ref<FolderItem> CFURLQXT::file() const
{
    Ref<Object> item = Take(gURLFile(Handle().Get()));
    return RefCast<FolderItem>(item);
}

CFURLQXT CFBundleQXT::ExecutableFile() const { return CFURLQXT(Take(gExecutableFile(Handle().Get()))); }
CFStringQXT CFBundleQXT::Identifier() const { return CFStringQXT(Take(gIdentifier(Handle().Get()))); }

CFURLQXT CFURLGlobalsQXT::NewCFURLQXTFile(const Ref<FolderItem>& f) { return CFURLQXT(Take(gNewCFURLFile(f.Get()))); }

CFBundleQXT CFBundleGlobalsQXT::CreateBundleQXT(const CFURLQXT& url)
{
    return CFBundleQXT(Take(gCreateBundleFromURL(url.Handle().Get())));
}

CFBundleQXT CFBundleGlobalsQXT::CreateBundleQXT(const Ref<FolderItem>& file)
{
    return CFBundleQXT(Take(gCreateBundleFromFile(file.Get())));
}
