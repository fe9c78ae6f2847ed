#include "Bundle.h"

#include "Machine.h"

#include <plist/plist.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace zelvanto::machine {

namespace {
constexpr std::uintmax_t kMaxInfoPlistBytes = 16u << 20;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

std::optional<std::map<std::string, std::string>> readStrings(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxInfoPlistBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) return std::nullopt;
    plist_t raw = nullptr;
    if (plist_is_binary(data.data(), static_cast<std::uint32_t>(data.size())))
        plist_from_bin(data.data(), static_cast<std::uint32_t>(data.size()), &raw);
    else plist_from_xml(data.data(), static_cast<std::uint32_t>(data.size()), &raw);
    PlistPtr root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    // Only the keys we use are looked up, and only through length-aware accessors: libplist aborts
    // when its plain accessors meet a key or string holding U+0000.
    std::map<std::string, std::string> strings;
    for (const char* key : {"CFBundleIdentifier", "CFBundleExecutable"}) {
        const plist_t value = plist_dict_get_item(root.get(), key);
        if (!value || plist_get_node_type(value) != PLIST_STRING) continue;
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(value, &length);
        if (!text || std::memchr(text, '\0', length)) continue;
        strings.emplace(key, std::string(text, length));
    }
    return strings;
}

constexpr int kMaxLinks = 40; // as many as the kernel follows on one path

// Where the link at `link` leads on the Mac whose file system starts at `root`: an absolute target
// starts at root, ".." never climbs above it, and every link on the way is followed the same way.
// nullopt for a link outside root, a missing part, or too many links.
std::optional<fs::path> resolveUnderRoot(fs::path root, const fs::path& link)
{
    root = root.lexically_normal();
    if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
    const fs::path folder = link.parent_path().lexically_relative(root);
    if (folder.empty() || *folder.begin() == "..") return std::nullopt;
    std::vector<fs::path> resolved; // the parts below root, none of them a link
    for (const fs::path& part : folder)
        if (part != ".") resolved.push_back(part);
    const auto here = [&] {
        fs::path at = root;
        for (const fs::path& part : resolved) at /= part;
        return at;
    };
    std::deque<fs::path> pending;
    int links = 0;
    const auto follow = [&](const fs::path& at) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec || target.empty() || ++links > kMaxLinks) return false;
        if (target.is_absolute()) resolved.clear();
        const fs::path parts = target.relative_path();
        pending.insert(pending.begin(), parts.begin(), parts.end());
        return true;
    };
    if (!follow(link)) return std::nullopt;
    while (!pending.empty()) {
        const fs::path part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        const fs::path at = here() / part;
        std::error_code ec;
        const auto status = fs::symlink_status(at, ec);
        if (fs::is_symlink(status)) {
            if (!follow(at)) return std::nullopt;
        } else if (fs::exists(status)) {
            resolved.push_back(part);
        } else {
            return std::nullopt;
        }
    }
    return here();
}
} // namespace

Bundle::Bundle(fs::path folder, std::map<std::string, std::string> strings)
    : folder_(std::move(folder)), strings_(std::move(strings))
{
}

std::optional<Bundle> Bundle::open(const fs::path& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    auto strings = readStrings(folder / "Contents" / "Info.plist");
    if (!strings) return std::nullopt;
    return Bundle(folder, std::move(*strings));
}

std::optional<std::string> Bundle::identifier() const
{
    auto it = strings_.find("CFBundleIdentifier");
    return it == strings_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<fs::path> Bundle::executable() const
{
    auto it = strings_.find("CFBundleExecutable");
    if (it == strings_.end()) return std::nullopt;
    const std::string& name = it->second;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
    fs::path file = folder_ / "Contents" / "MacOS" / name;
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (fs::is_symlink(status)) return resolveUnderRoot(currentMachine().rootFolder(), file);
    if (!fs::exists(status)) return std::nullopt;
    return file;
}

} // namespace zelvanto::machine
