/*
 * Backs the CoreFoundation companion classes with three host objects: a URL holding a filesystem
 * path, a bundle holding an opened machine bundle, and a string holding UTF-8 text. Folder items
 * become URLs, URLs or folder items open bundles, bundles give their executable as a URL and their
 * identifier as a string, and URLs and strings turn back into folder items and host strings. A
 * bundle that cannot be opened, and a URL asked for a missing file, answer nil.
 */
#include "Member.h"
#include "Registrations.h"

#include "machine/Bundle.h"
#include "runtime/HostString.h"
#include "services/FolderItem.h"

#include <optional>

using namespace Companion;
namespace fs = std::filesystem;

namespace {

struct URLObject : Object {
    fs::path path;
};
// Empty when the object was made by its class alone rather than by CreateBundleQXT: such an
// object names no bundle, and its members answer nil.
struct BundleObject : Object {
    std::optional<zelvanto::machine::Bundle> bundle;
};
struct StringObject : Object {
    std::string text;
};

REALobject NewURL(const fs::path& path)
{
    Ref<URLObject> url = New<URLObject>("CFURLQXT");
    url->path = path;
    // Release hands the one reference to the host as the return value.
    return url.Release();
}

REALobject OpenBundle(const fs::path& folder)
{
    auto bundle = zelvanto::machine::Bundle::open(folder);
    // A folder that Bundle::open rejects answers nil instead of an empty bundle object, so an
    // empty BundleObject comes only from plain class construction.
    if (!bundle) return nullptr;
    Ref<BundleObject> object = New<BundleObject>("CFBundleQXT");
    object->bundle = std::move(bundle);
    return object.Release();
}

REALobject NewCFURLFile(REALobject item)
{
    const FolderItem& file = Self<FolderItem>(item);
    // Only existing items become URLs, while URLFile below turns any stored path back into an
    // item.
    return file.Exists() ? NewURL(file.Path()) : nullptr;
}

REALobject CreateBundleFromURL(REALobject url) { return OpenBundle(Self<URLObject>(url).path); }
REALobject CreateBundleFromFile(REALobject item) { return OpenBundle(Self<FolderItem>(item).Path()); }

REALobject ExecutableFile(REALobject bundle)
{
    const auto& opened = Self<BundleObject>(bundle).bundle;
    // An object without a bundle answers nil, the same as a bundle that names no executable.
    const auto executable = opened ? opened->executable() : std::nullopt;
    return executable ? NewURL(*executable) : nullptr;
}

REALobject Identifier(REALobject bundle)
{
    const auto& opened = Self<BundleObject>(bundle).bundle;
    const auto identifier = opened ? opened->identifier() : std::nullopt;
    if (!identifier) return nullptr;
    Ref<StringObject> text = New<StringObject>("CFStringQXT");
    text->text = *identifier;
    return text.Release();
}

REALobject URLFile(REALobject url) { return FolderItem::Make(Self<URLObject>(url).path).Release(); }

REALstring Str(REALobject string) { return HostString::FromUTF8(Self<StringObject>(string).text).Release(); }

} // namespace

void Companion::RegisterCoreFoundation()
{
    using namespace zelvanto::machine::companion;
    RegisterClass<URLObject>("CFURLQXT");
    RegisterClass<BundleObject>("CFBundleQXT");
    RegisterClass<StringObject>("CFStringQXT");
    Add<kNewCFURLFile, NewCFURLFile>();
    Add<kCreateBundleFromURL, CreateBundleFromURL>();
    Add<kCreateBundleFromFile, CreateBundleFromFile>();
    Add<kBundleExecutableFile, ExecutableFile>();
    Add<kBundleIdentifier, Identifier>();
    Add<kURLFile, URLFile>();
    Add<kStringStr, Str>();
}
