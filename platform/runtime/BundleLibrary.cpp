#include "BundleLibrary.h"

#include "ElfImage.h"
#include "FileSha256.h"
#include "KeptSignals.h"
#include "RegularFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace BundleLibrary {
namespace {

Checked Refused(PluginFailure failure, std::string error) { return {Descriptor(), failure, std::move(error)}; }

Checked NotOpened(const RegularFile::Open& open)
{
    switch (open.status) {
    case RegularFile::Status::CannotOpen:
        if (open.error == ENOENT) return Refused(PluginFailure::Missing, "there is no such file");
        return Refused(PluginFailure::NotLoadable, std::string("cannot be opened: ") + std::strerror(open.error));
    case RegularFile::Status::CannotRead:
        return Refused(PluginFailure::NotLoadable, std::string("cannot be read: ") + std::strerror(open.error));
    case RegularFile::Status::Folder: return Refused(PluginFailure::Damaged, "damaged: a folder, not a file");
    case RegularFile::Status::Read:
    case RegularFile::Status::NotRegular:
    case RegularFile::Status::TooLarge: break;
    }
    return Refused(PluginFailure::Damaged, "damaged: not a regular file");
}

// Why the open file may not be loaded; nothing when it may.
std::optional<Checked> Refusal(int fd, std::uint64_t size, const PluginSeal::Record* record)
{
    // The sealed size first: it catches a file cut short without reading it.
    if (record && size != record->size)
        return Refused(PluginFailure::Damaged,
                       "damaged: " + std::to_string(size) + " bytes, sealed with " + std::to_string(record->size));
    if (const std::optional<ElfImage::Defect> defect = ElfImage::Check(fd, size)) {
        const bool foreign = defect->kind == ElfImage::Defect::Kind::Foreign;
        return Refused(foreign ? PluginFailure::NotLoadable : PluginFailure::Damaged,
                       foreign ? defect->reason : "damaged: " + defect->reason);
    }
    if (record && Sha256::OfFile(fd) != record->sha256)
        return Refused(PluginFailure::Damaged, "damaged: its content differs from the seal");
    return std::nullopt;
}

// The loader names the library by what it was given, /proc/self/fd/N, which means nothing to the tools
// that name stack frames through it (dladdr, backtrace_symbols, gdb, the sanitizers' symbolizer):
// they get the file's own path instead. The old name stays allocated: a reader may hold it.
void NameAfterFile(void* handle, const std::string& descriptorName)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || map->l_name != descriptorName)
        return; // loaded before, and named then
    char path[PATH_MAX];
    const ssize_t length = readlink(descriptorName.c_str(), path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    if (char* name = strdup(path)) map->l_name = name; // only libraries that stay loaded are named so
}

} // namespace

Checked Check(const std::filesystem::path& file, const PluginSeal::Record* record)
{
    RegularFile::Open open = RegularFile::OpenRegular(file);
    if (!open.fd) return NotOpened(open);
    if (std::optional<Checked> refused = Refusal(open.fd.get(), open.size, record)) return std::move(*refused);
    return {std::move(open.fd), PluginFailure::None, {}};
}

Loaded Load(Checked checked, int flags, const char* entry)
{
    if (!checked.fd) return {nullptr, nullptr, checked.failure, std::move(checked.error)};
    const std::string name = "/proc/self/fd/" + std::to_string(checked.fd.get());
    dlerror();
    void* handle = dlopen(name.c_str(), flags);
    KeptSignals::TakeBack(); // its constructors, and those of what it needs, have run
    if (!handle) {
        const char* why = dlerror();
        return {nullptr, nullptr, PluginFailure::NotLoadable, why ? why : "cannot be loaded"};
    }
    const int fd = checked.fd.release(); // kept open: see the header
    void* function = dlsym(handle, entry);
    if (!function) {
        dlclose(handle);
        // Closed with the library, unless the loader keeps it (a library it cannot unload).
        if (void* kept = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) dlclose(kept);
        else close(fd);
        return {nullptr, nullptr, PluginFailure::NoEntryPoint, std::string("no ") + entry};
    }
    NameAfterFile(handle, name);
    return {handle, function, PluginFailure::None, {}};
}

Loaded Load(const std::filesystem::path& file, const PluginSeal::Record* record, int flags, const char* entry)
{
    return Load(Check(file, record), flags, entry);
}

} // namespace BundleLibrary
