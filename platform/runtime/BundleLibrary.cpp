#include "BundleLibrary.h"

#include "ElfImage.h"
#include "FileSha256.h"
#include "RegularFile.h"

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace BundleLibrary {
namespace {

Loaded Refused(PluginFailure failure, std::string error) { return {nullptr, failure, std::move(error)}; }

Loaded NotOpened(const RegularFile::Open& open)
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
std::optional<Loaded> Refusal(int fd, std::uint64_t size, const PluginSeal::Record* record)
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

} // namespace

Loaded Load(const std::filesystem::path& file, const PluginSeal::Record* record, int flags)
{
    const RegularFile::Open open = RegularFile::OpenRegular(file);
    if (open.fd < 0) return NotOpened(open);
    if (std::optional<Loaded> refused = Refusal(open.fd, open.size, record)) {
        close(open.fd);
        return std::move(*refused);
    }
    const std::string name = "/proc/self/fd/" + std::to_string(open.fd);
    dlerror();
    void* handle = dlopen(name.c_str(), flags);
    if (!handle) {
        const char* why = dlerror();
        close(open.fd);
        return Refused(PluginFailure::NotLoadable, why ? why : "cannot be loaded");
    }
    return {handle, PluginFailure::None, {}};
}

} // namespace BundleLibrary
