#include "FileSha256.h"

#include <gcrypt.h>

#include <cerrno>
#include <cstddef>
#include <memory>

#include <unistd.h>

namespace Sha256 {
namespace {

constexpr std::size_t kDigestBytes = 32;
// Small, so that the stack pages it touches at start-up stay few; the reads are cheap.
constexpr std::size_t kChunkBytes = 16 * 1024;

std::string Hex(const unsigned char* digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < kDigestBytes; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0xF];
    }
    return text;
}

} // namespace

std::string OfFile(int fd)
{
    // Its version check is also its (repeatable) initialisation.
    if (!gcry_check_version(GCRYPT_VERSION)) return {};
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_open(&handle, GCRY_MD_SHA256, 0) != 0) return {};
    const std::unique_ptr<gcry_md_handle, void (*)(gcry_md_hd_t)> context(handle, &gcry_md_close);
    char buffer[kChunkBytes];
    for (off_t offset = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        gcry_md_write(handle, buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    const unsigned char* digest = gcry_md_read(handle, GCRY_MD_SHA256);
    return digest ? Hex(digest) : std::string();
}

} // namespace Sha256
