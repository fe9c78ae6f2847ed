#include "FolderItem.h"

#include "machine/Machine.h"
#include "runtime/ClassRegistry.h"
#include "runtime/TextToolkit.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMacTypeAttribute = "user.mactype";

std::optional<struct stat> LinkStatus(const fs::path& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return std::nullopt;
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
    if (path_ == path_.root_path() || path_ == zelvanto::machine::currentMachine().rootFolder()) return nullptr;
    return Make(path_.parent_path());
}

Ref<FolderItem> FolderItem::Child(std::string_view name) const
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return nullptr;
    return Make(path_ / name);
}

int FolderItem::Count() const
{
    std::vector<std::string> names;
    std::error_code ec;
    if (Directory()) {
        for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    entries_ = std::move(names);
    return static_cast<int>(std::min<std::size_t>(entries_->size(), INT32_MAX));
}

Ref<FolderItem> FolderItem::Item(int index) const
{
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
    if (Directory() && name.size() > 4 && Text::EndsWith(name, ".app")) name.resize(name.size() - 4);
    return name;
}

std::string FolderItem::MacType() const { return MacTypeAt(path_); }

std::string FolderItem::MacTypeAt(const fs::path& path)
{
    char type[4];
    if (lgetxattr(path.c_str(), kMacTypeAttribute, type, sizeof type) != static_cast<ssize_t>(sizeof type)) return {};
    return std::string(type, sizeof type);
}

bool FolderItem::SetMacType(std::string_view type) const
{
    if (type.size() != 4) return false;
    return lsetxattr(path_.c_str(), kMacTypeAttribute, type.data(), type.size(), 0) == 0;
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
    struct statx info {};
    if (statx(AT_FDCWD, path_.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &info) != 0) return std::nullopt;
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return FromTimespec(timespec{t.tv_sec, static_cast<long>(t.tv_nsec)});
}

bool FolderItem::Delete() const
{
    std::error_code ec;
    return fs::remove(path_, ec) && !ec;
}

std::string FolderItem::POSIXPath() const { return path_.string(); }

// Single quotes keep every character, newlines included, as it is.
std::string FolderItem::ShellPath() const
{
    std::string quoted = "'";
    for (char c : path_.string()) {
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
