/*
 * Reads a bundle's Info.plist through openOnDisk and keeps only the identifier and executable
 * strings. The executable name resolves to a path inside Contents/MacOS. open is the only way to
 * build a Bundle, so each Bundle holds the strings of a plist that parsed as a dictionary.
 */
#include "Bundle.h"

#include "PlistNesting.h"
#include "UnderRoot.h"

#include "runtime/RegularFile.h"

#include <plist/plist.h>

#include <cstring>
#include <memory>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace zelvanto::machine {

namespace {
// 16u << 20 is 16 MiB, the read limit passed to RegularFile::Read.
constexpr std::size_t kMaxInfoPlistBytes = 16u << 20;
// Far deeper than any bundle's Info.plist, and far shallower than libplist's recursion can go.
constexpr std::size_t kMaxInfoPlistNesting = 512;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

std::optional<std::map<std::string, std::string>> readStrings(const fs::path& file)
{
    const Descriptor fd = openOnDisk(file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!fd) return std::nullopt;
    const RegularFile read = RegularFile::Read(fd.get(), kMaxInfoPlistBytes);
    if (read.status != RegularFile::Status::Read || read.text.empty()) return std::nullopt;
    const std::string& data = read.text;
    // The nesting is checked on the raw bytes before libplist parses them, which keeps its
    // recursion bounded.
    if (!plistNestsWithin(data, kMaxInfoPlistNesting)) return std::nullopt;
    plist_t raw = nullptr;
    // plist_is_binary decides which parser runs. A failed parse leaves raw null, which the
    // dictionary check below rejects.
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
        // A string with an embedded NUL is skipped, which leaves that key absent.
        if (!text || std::memchr(text, '\0', length)) continue;
        strings.emplace(key, std::string(text, length));
    }
    return strings;
}
} // namespace

Bundle::Bundle(fs::path folder, std::map<std::string, std::string> strings)
    : folder_(std::move(folder)), strings_(std::move(strings))
{
}

std::optional<Bundle> Bundle::open(const fs::path& folder)
{
    auto strings = readStrings(folder / "Contents" / "Info.plist");
    if (!strings) return std::nullopt;
    return Bundle(folder, std::move(*strings));
}

std::optional<std::string> Bundle::identifier() const
{
    auto it = strings_.find("CFBundleIdentifier");
    // Returns a copy, or nullopt when the plist had no usable identifier string.
    return it == strings_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<fs::path> Bundle::executable() const
{
    auto it = strings_.find("CFBundleExecutable");
    if (it == strings_.end()) return std::nullopt;
    const std::string& name = it->second;
    // Refusing "/", "." and ".." keeps the path one component below Contents/MacOS.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
    fs::path file = folder_ / "Contents" / "MacOS" / name;
    // The file must open through openOnDisk; otherwise the answer is nullopt, even for a valid
    // name.
    if (!openOnDisk(file, O_PATH | O_CLOEXEC)) return std::nullopt;
    return file;
}

} // namespace zelvanto::machine
