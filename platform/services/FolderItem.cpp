/*
 * Answers each FolderItem question with system calls made relative to an open folder. Locate opens
 * the item's parent as an O_PATH descriptor: under the Mac disk's root through openOnDisk, or as
 * the host opens it when that fails with EXDEV or throws ProfileError. The call then names only
 * the final component, with AT_SYMLINK_NOFOLLOW, O_NOFOLLOW or the l-forms of the attribute calls.
 * Items are created through Make, which normalises the path; the only other state is the sorted
 * entry list, which Count rewrites and Item reuses.
 */
#include "FolderItem.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "machine/UnderRoot.h"
#include "runtime/ClassRegistry.h"
#include "runtime/TextToolkit.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using zelvanto::machine::Descriptor;

constexpr const char* kMacTypeAttribute = "user.mactype";

// Where an item lies: its folder, open, and its own name there (".", for a folder with no parent).
// The folder of an item on the Mac's disk is reached as the Mac would reach it, links on the way
// resolved under the disk's root; any other item's as the host reaches it. The item's own name is
// never followed.
struct Place {
    Descriptor folder;
    std::string name;
    // A path to the item itself that no link on the way can redirect, for calls that take no folder.
    std::string Path() const { return "/proc/self/fd/" + std::to_string(folder.get()) + "/" + name; }
};

// A path on the Mac's disk opened under its root; any other as the host opens it.
Descriptor OpenItem(const fs::path& path, int flags)
{
    try {
        Descriptor fd = zelvanto::machine::openOnDisk(path, flags);
        // errno is read straight after the call: only an EXDEV failure falls through to the host's
        // open, and any other failure is returned as it is.
        if (fd || errno != EXDEV) return fd;
    } catch (const zelvanto::machine::ProfileError&) {
        // No usable profile: the host's own files.
    }
    return Descriptor(::open(path.c_str(), flags));
}

std::optional<Place> Locate(const fs::path& path)
{
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    // A root has no parent to open, so the path itself is opened with name ".": "/" gives folder
    // "/" and name "."; "/Users/anna" gives folder "/Users" and name "anna".
    const bool top = path == path.root_path() || !path.has_relative_path();
    const fs::path folder = top ? path : path.parent_path();
    Descriptor fd = OpenItem(folder, kFlags);
    if (!fd) return std::nullopt;
    return Place{std::move(fd), top ? std::string(".") : path.filename().string()};
}

std::optional<struct stat> LinkStatus(const fs::path& path)
{
    const auto place = Locate(path);
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW reports a link as the link, so Exists is true for a dangling link and
    // Directory is false for a link to a folder.
    if (!place || ::fstatat(place->folder.get(), place->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

FolderItem::Time FromTimespec(const timespec& t)
{
    return FolderItem::Time(std::chrono::duration_cast<FolderItem::Time::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

} // namespace

Ref<FolderItem> FolderItem::Make(const fs::path& path)
{
    Ref<FolderItem> item = ClassRegistry::Instance().NewOfOwnClass<FolderItem>("FolderItem");
    std::error_code ec;
    item->path_ = fs::absolute(path, ec).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty last name: "/Users/anna/./Docs/"
    // becomes "/Users/anna/Docs/", then "/Users/anna/Docs", so Name and Parent see the real last
    // component.
    if (item->path_.has_parent_path() && item->path_.filename().empty())
        item->path_ = item->path_.parent_path(); // no trailing separator
    return item;
}

Ref<FolderItem> FolderItem::FromMacPath(std::string_view macPath)
{
    return Make(zelvanto::machine::currentMachine().hostPath(macPath));
}

Ref<FolderItem> FolderItem::Volume(int index)
{
    if (index != 0) return nullptr;
    return Make(zelvanto::machine::currentMachine().rootFolder());
}

Ref<FolderItem> FolderItem::Parent() const
{
    // A walk upwards ends at the machine's root folder as well as at "/".
    if (path_ == path_.root_path() || path_ == zelvanto::machine::currentMachine().rootFolder()) return nullptr;
    return Make(path_.parent_path());
}

Ref<FolderItem> FolderItem::Child(std::string_view name) const
{
    // Only a single plain name is taken, so the child lies exactly one level below this item.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return nullptr;
    return Make(path_ / name);
}

int FolderItem::Count() const
{
    std::vector<std::string> names;
    if (const auto place = Locate(path_)) {
        // O_NOFOLLOW makes the open fail when the item itself is a link; such a folder counts as
        // empty, as does a missing or unreadable one.
        const int fd =
            ::openat(place->folder.get(), place->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr) {
            while (const dirent* entry = ::readdir(folder)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..") names.emplace_back(name);
            }
            ::closedir(folder);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    // std::string compares as unsigned bytes, so "B" sorts before "a", and a name starting with
    // byte 0xC3 sorts after both; the list is replaced even when the read failed.
    std::sort(names.begin(), names.end());
    entries_ = std::move(names);
    return static_cast<int>(std::min<std::size_t>(entries_->size(), INT32_MAX));
}

Ref<FolderItem> FolderItem::Item(int index) const
{
    // After the first read the list is a snapshot: index 1 is entries_[0], and an entry removed
    // since still yields an item whose Exists is false.
    if (!entries_) Count();
    if (index < 1 || static_cast<std::size_t>(index) > entries_->size()) return nullptr;
    return Make(path_ / (*entries_)[static_cast<std::size_t>(index) - 1]);
}

bool FolderItem::Exists() const { return LinkStatus(path_).has_value(); }

bool FolderItem::Directory() const
{
    auto info = LinkStatus(path_);
    return info && S_ISDIR(info->st_mode);
}

bool FolderItem::Visible() const { return !Name().starts_with('.'); }

std::string FolderItem::Name() const { return path_ == path_.root_path() ? path_.string() : path_.filename().string(); }

std::string FolderItem::DisplayName() const
{
    std::string name = Name();
    // Only a folder loses the suffix, and only when something precedes it: "Mail.app" gives
    // "Mail", while ".app" stays as it is.
    if (Directory() && name.size() > 4 && Text::EndsWith(name, ".app")) name.resize(name.size() - 4);
    return name;
}

std::string FolderItem::MacType() const { return MacTypeAt(path_); }

std::string FolderItem::MacTypeAt(const fs::path& path)
{
    const auto place = Locate(path);
    char type[4];
    // The attribute is read through the /proc/self/fd path with lgetxattr, so the final link is
    // not followed; a value that is not exactly four bytes gives empty.
    if (!place ||
        ::lgetxattr(place->Path().c_str(), kMacTypeAttribute, type, sizeof type) != static_cast<ssize_t>(sizeof type))
        return {};
    return std::string(type, sizeof type);
}

bool FolderItem::SetMacType(std::string_view type) const
{
    const auto place = Locate(path_);
    // Four bytes, not four characters: "TÉXT" is five bytes in UTF-8 and is refused.
    if (type.size() != 4 || !place) return false;
    return ::lsetxattr(place->Path().c_str(), kMacTypeAttribute, type.data(), type.size(), 0) == 0;
}

std::int64_t FolderItem::Length() const
{
    auto info = LinkStatus(path_);
    return info && S_ISREG(info->st_mode) ? static_cast<std::int64_t>(info->st_size) : 0;
}

std::optional<FolderItem::Time> FolderItem::ModificationDate() const
{
    auto info = LinkStatus(path_);
    if (!info) return std::nullopt;
    return FromTimespec(info->st_mtim);
}

// The birth time where the file system keeps one, else the modification time.
std::optional<FolderItem::Time> FolderItem::CreationDate() const
{
    const auto place = Locate(path_);
    struct statx info {};
    if (!place ||
        ::statx(place->folder.get(), place->name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0)
        return std::nullopt;
    // A file system without a birth time leaves STATX_BTIME out of stx_mask, and the modification
    // time is used.
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return FromTimespec(timespec{t.tv_sec, static_cast<long>(t.tv_nsec)});
}

Descriptor FolderItem::Open(int flags) const { return OpenItem(path_, flags); }

std::optional<fs::path> FolderItem::RealPath() const
{
    // O_PATH with O_NOFOLLOW opens a final link itself, and the /proc/self/fd entry reads back the
    // host path of what was opened.
    const Descriptor fd = Open(O_PATH | O_NOFOLLOW | O_CLOEXEC);
    std::error_code ec;
    fs::path real = fd ? fs::read_symlink("/proc/self/fd/" + std::to_string(fd.get()), ec) : fs::path();
    if (!fd || ec) return std::nullopt;
    return real;
}

RegularFile FolderItem::Read(std::size_t maxBytes) const
{
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; a failed open is
    // returned with its errno in error.
    const Descriptor fd = Open(O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!fd) {
        RegularFile failed;
        failed.error = errno;
        return failed;
    }
    return RegularFile::Read(fd.get(), maxBytes);
}

bool FolderItem::Delete() const
{
    const auto place = Locate(path_);
    // A name of "." means the item is a root with no parent folder, which is never deleted.
    if (!place || place->name == ".") return false;
    if (::unlinkat(place->folder.get(), place->name.c_str(), 0) == 0) return true;
    // unlinkat without flags fails with EISDIR on a folder; AT_REMOVEDIR then removes it only if
    // it is empty.
    return errno == EISDIR && ::unlinkat(place->folder.get(), place->name.c_str(), AT_REMOVEDIR) == 0;
}

std::string FolderItem::POSIXPath() const { return path_.string(); }

// Single quotes keep every character, newlines included, as it is.
std::string FolderItem::ShellPath() const
{
    std::string quoted = "'";
    for (char c : path_.string()) {
        // Each quote closes the quoted run, adds an escaped quote and reopens it: /a/it's becomes
        // '/a/it'\''s'.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

std::string FolderItem::URLPath() const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path_.string()) {
        // Unreserved characters, sub-delimiters, "/", ":" and "@" pass as they are; every other
        // byte becomes %XX, so a space becomes %20.
        if (std::isalnum(c) ||
            std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    if (Directory() && !url.ends_with('/')) url += '/';
    return url;
}
