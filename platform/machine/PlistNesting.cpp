#include "PlistNesting.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zelvanto::machine {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerBytes = 32;

// Skips what libplist passes over unread: comments, processing instructions, character data and
// a document type (with its internal subset). Returns where the skipped part ends, or npos.
std::size_t SkipUnread(std::string_view xml, std::size_t at)
{
    const std::string_view rest = xml.substr(at);
    const auto past = [&](std::string_view end) {
        const std::size_t found = xml.find(end, at);
        return found == std::string_view::npos ? found : found + end.size();
    };
    if (rest.starts_with("<!--")) return past("-->");
    if (rest.starts_with("<?")) return past("?>");
    if (rest.starts_with("<![CDATA[")) return past("]]>");
    const std::size_t close = xml.find('>', at);
    if (close == std::string_view::npos) return close;
    return xml.substr(at, close - at).find('[') != std::string_view::npos ? past("]>") : close + 1;
}

// The container an element names, if it is one: "array" or "dict" followed by the tag's end.
std::optional<std::string_view> Container(std::string_view tag)
{
    for (std::string_view name : {std::string_view("array"), std::string_view("dict")}) {
        if (!tag.starts_with(name)) continue;
        const char next = tag.size() > name.size() ? tag[name.size()] : '\0';
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return name;
    }
    return std::nullopt;
}

// Every open container must be closed by its own name: a close that does not match is a list
// libplist refuses too, and counting it would hide a level.
bool XmlNestsWithin(std::string_view xml, std::size_t limit)
{
    std::vector<std::string_view> open;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const std::string_view rest = xml.substr(at + 1);
        if (rest.starts_with('!') || rest.starts_with('?')) {
            at = SkipUnread(xml, at);
            if (at == std::string_view::npos) break;
            --at;
            continue;
        }
        const bool closing = rest.starts_with('/');
        const auto name = Container(closing ? rest.substr(1) : rest);
        if (!name) continue;
        // A tag ends at its '>'; where none follows, no later tag can end either.
        const std::size_t end = xml.find('>', at);
        if (end == std::string_view::npos) break;
        if (closing) {
            if (open.empty() || open.back() != *name) return false;
            open.pop_back();
        } else if (xml[end - 1] != '/') { // not empty, as <array/> is
            open.push_back(*name);
            if (open.size() > limit) return false;
        }
        at = end;
    }
    return true;
}

std::optional<std::uint64_t> BigEndian(std::string_view data, std::size_t at, std::size_t bytes)
{
    if (bytes < 1 || bytes > 8 || at > data.size() || data.size() - at < bytes) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

// The binary list's objects as a graph: each container's references, found through the offset
// table, and the longest chain of objects from the top one, without recursion.
bool BinaryNestsWithin(std::string_view data, std::size_t limit)
{
    if (data.size() < kBinaryMagic.size() + kTrailerBytes) return false;
    const std::size_t trailer = data.size() - kTrailerBytes;
    const std::size_t offsetBytes = static_cast<unsigned char>(data[trailer + 6]);
    const std::size_t referenceBytes = static_cast<unsigned char>(data[trailer + 7]);
    const auto count = BigEndian(data, trailer + 8, 8);
    const auto top = BigEndian(data, trailer + 16, 8);
    const auto table = BigEndian(data, trailer + 24, 8);
    if (!count || !top || !table || offsetBytes < 1 || offsetBytes > 8 || referenceBytes < 1 || referenceBytes > 8 ||
        *table > trailer || *count > (trailer - *table) / offsetBytes || *top >= *count)
        return false;

    // Where the object's references start and how many there are; none for what is no container.
    struct References {
        std::size_t at = 0;
        std::uint64_t count = 0;
    };
    const auto referencesOf = [&](std::uint64_t object) -> std::optional<References> {
        const auto offset = BigEndian(data, static_cast<std::size_t>(*table + object * offsetBytes), offsetBytes);
        if (!offset || *offset >= *table) return std::nullopt;
        std::size_t at = static_cast<std::size_t>(*offset);
        const unsigned char marker = static_cast<unsigned char>(data[at++]);
        const unsigned kind = marker >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return References{};
        std::uint64_t n = marker & 0x0F;
        if (n == 0x0F) { // the count follows as an integer object
            if (at >= *table) return std::nullopt;
            const unsigned char intMarker = static_cast<unsigned char>(data[at++]);
            const std::size_t bytes = std::size_t{1} << (intMarker & 0x0F);
            const auto value = (intMarker >> 4) == 1 ? BigEndian(data, at, bytes) : std::nullopt;
            if (!value) return std::nullopt;
            n = *value;
            at += bytes;
        }
        const std::uint64_t perEntry = kind == 0xD ? 2 : 1; // a dictionary's keys, then its values
        if (at > *table || n > (*table - at) / referenceBytes / perEntry) return std::nullopt;
        return References{at, n * perEntry};
    };

    // Per object: not seen, on the current chain, or how deep it nests once done.
    constexpr std::uint32_t kUnseen = 0, kOnChain = UINT32_MAX;
    std::vector<std::uint32_t> depth(static_cast<std::size_t>(*count), kUnseen);
    struct Frame {
        std::uint64_t object;
        References references;
        std::uint64_t next = 0;
        std::uint32_t deepest = 0; // of the references done so far
    };
    std::vector<Frame> chain;
    const auto enter = [&](std::uint64_t object) {
        const auto references = referencesOf(object);
        if (!references || chain.size() >= limit) return false;
        depth[object] = kOnChain;
        chain.push_back({object, *references});
        return true;
    };
    if (!enter(*top)) return false;
    while (!chain.empty()) {
        Frame& frame = chain.back();
        if (frame.next == frame.references.count) {
            const std::uint32_t done = frame.deepest + 1;
            depth[frame.object] = done;
            chain.pop_back();
            if (!chain.empty() && done > chain.back().deepest) chain.back().deepest = done;
            continue;
        }
        const auto child = BigEndian(data, frame.references.at + frame.next++ * referenceBytes, referenceBytes);
        if (!child || *child >= *count || depth[*child] == kOnChain) return false; // a list holding itself
        if (depth[*child] == kUnseen) {
            if (!enter(*child)) return false;
        } else if (chain.size() + depth[*child] > limit) {
            return false;
        } else if (depth[*child] > frame.deepest) {
            frame.deepest = depth[*child];
        }
    }
    return true;
}

} // namespace

bool plistNestsWithin(std::string_view data, std::size_t limit)
{
    return data.starts_with(kBinaryMagic) ? BinaryNestsWithin(data, limit) : XmlNestsWithin(data, limit);
}

} // namespace zelvanto::machine
