#include "PluginSeal.h"

#include "TextToolkit.h"

#include <gcrypt.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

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

} // namespace

std::optional<PluginSeal> PluginSeal::Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxSealBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSealBytes) return std::nullopt;
    PluginSeal seal;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        Record record;
        std::string size;
        std::string rest;
        if (!(fields >> record.name >> size >> record.sha256) || (fields >> rest)) return std::nullopt;
        const auto sizeRead = Text::WholeNumber<decltype(record.size)>(size);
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
    // The digest comes from the crypto library the toolkit's bus library already brings into every
    // process, so the check that runs at every start loads nothing more; it uses the processor's SHA
    // instructions where there are some. Its version check is also its (repeatable) initialisation.
    if (!gcry_check_version(GCRYPT_VERSION)) return {};
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    gcry_md_hd_t handle = nullptr;
    if (!in || gcry_md_open(&handle, GCRY_MD_SHA256, 0) != 0) return {};
    const std::unique_ptr<gcry_md_handle, void (*)(gcry_md_hd_t)> context(handle, &gcry_md_close);
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) gcry_md_write(handle, buffer, n);
    if (std::ferror(in.get())) return {};
    const unsigned char* digest = gcry_md_read(handle, GCRY_MD_SHA256);
    if (!digest) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < gcry_md_get_algo_dlen(GCRY_MD_SHA256); ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}
