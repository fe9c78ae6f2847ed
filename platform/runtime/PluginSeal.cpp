#include "PluginSeal.h"

#include "FileSha256.h"
#include "RegularFile.h"
#include "TextToolkit.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxSealBytes = 64 * 1024;
constexpr std::size_t kMaxRecords = 256;

bool IsSha256(const std::string& text)
{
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
        const std::size_t end = std::min(line.find_first_of(Text::kWhitespace), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

} // namespace

std::optional<PluginSeal> PluginSeal::Read(const std::filesystem::path& file)
{
    const RegularFile read = RegularFile::Read(file, kMaxSealBytes);
    if (read.status != RegularFile::Status::Read) return std::nullopt;
    PluginSeal seal;
    for (std::string_view rest = read.text; !rest.empty();) {
        const std::string_view line = Text::TakeLine(rest, Text::LineBreaks::LineFeed);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = Words(line);
        if (fields.size() != 3) return std::nullopt;
        Record record;
        record.name = fields[0];
        record.sha256 = fields[2];
        const auto sizeRead = Text::WholeNumber<decltype(record.size)>(fields[1]);
        if (!sizeRead || !IsSha256(record.sha256)) return std::nullopt;
        record.size = *sizeRead;
        if (seal.records.size() == kMaxRecords) return std::nullopt;
        seal.records.push_back(std::move(record));
    }
    return seal;
}

std::optional<PluginSeal::Refusal> PluginSeal::Check(const std::filesystem::path& library) const
{
    const std::string name = library.filename().string();
    for (const Record& record : records) {
        if (record.name != name) continue;
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(library, ec);
        if (ec) return Refusal{PluginFailure::Damaged, "damaged: " + ec.message()};
        // The size first: it catches a truncated file without reading it.
        if (size != record.size)
            return Refusal{PluginFailure::Damaged,
                           "damaged: " + std::to_string(size) + " bytes, sealed with " + std::to_string(record.size)};
        if (FileSha256(library) != record.sha256)
            return Refusal{PluginFailure::Damaged, "damaged: its content differs from the seal"};
        return std::nullopt;
    }
    return Refusal{PluginFailure::NotInSeal, "not in the bundle's seal"};
}

std::string PluginSeal::FileSha256(const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string digest = Sha256::OfFile(fd);
    close(fd);
    return digest;
}
