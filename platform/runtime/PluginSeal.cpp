/*
 * Parses a seal file into records of name, size and SHA-256, one per line, reading no more than
 * kMaxSealBytes through RegularFile. Each line is split into blank-separated words and checked on
 * its own. A malformed, duplicate or surplus line becomes an entry in unreadable, while the other
 * lines still give their records.
 */
#include "PluginSeal.h"

#include "RegularFile.h"
#include "TextToolkit.h"

#include <algorithm>
#include <string_view>
#include <variant>

namespace {

constexpr std::size_t kMaxSealBytes = 64 * 1024;
constexpr std::size_t kMaxRecords = 256;

bool IsSha256(const std::string& text)
{
    // Exactly 64 characters of 0-9 and a-f; upper-case hexadecimal digits make the line
    // unreadable.
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    for (line = Text::TrimStart(line); !line.empty(); line = Text::TrimStart(line)) {
        // A word ends at the first whitespace character or at the end of the line; the next pass
        // trims the separators.
        const std::size_t end = std::min(line.find_first_of(Text::kWhitespace), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// A record, or why the line gives none.
std::variant<PluginSeal::Record, std::string> ParseLine(std::string_view line)
{
    const std::vector<std::string_view> fields = Words(line);
    // Exactly three words are required, so an extra fourth word and a missing hash both refuse the
    // line.
    if (fields.size() != 3) return "not a name, a size and a hash";
    PluginSeal::Record record;
    record.name = fields[0];
    const auto size = Text::WholeNumber<decltype(record.size)>(fields[1]);
    if (!size) return record.name + ": its size is no whole number";
    record.size = *size;
    record.sha256 = fields[2];
    if (!IsSha256(record.sha256)) return record.name + ": its hash is not 64 lower-case hexadecimal digits";
    return record;
}

} // namespace

std::optional<PluginSeal> PluginSeal::Read(const std::filesystem::path& file)
{
    const RegularFile read = RegularFile::Read(file, kMaxSealBytes);
    if (read.status != RegularFile::Status::Read) return std::nullopt;
    PluginSeal seal;
    // number counts every line, blank ones too, so the line number in a message matches the file.
    std::size_t number = 0;
    for (std::string_view rest = read.text; !rest.empty();) {
        const std::string_view line = Text::TakeLine(rest, Text::LineBreaks::LineFeed);
        ++number;
        if (Text::TrimStart(line).empty()) continue;
        std::variant<Record, std::string> parsed = ParseLine(line);
        if (const Record* record = std::get_if<Record>(&parsed)) {
            // A repeated name keeps the first record and reports the later line; once kMaxRecords
            // records are held, each further valid line is reported instead of kept.
            if (seal.Find(record->name)) parsed = "a second record of " + record->name;
            else if (seal.records.size() == kMaxRecords) parsed = "more records than a bundle has";
        }
        if (Record* record = std::get_if<Record>(&parsed)) seal.records.push_back(std::move(*record));
        else seal.unreadable.push_back("line " + std::to_string(number) + ": " + std::get<std::string>(parsed));
    }
    return seal;
}

const PluginSeal::Record* PluginSeal::Find(std::string_view name) const
{
    // An exact, case-sensitive match on the name, found by a linear search that kMaxRecords keeps
    // short.
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.name == name; });
    return found == records.end() ? nullptr : &*found;
}
