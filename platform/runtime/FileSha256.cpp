#include "FileSha256.h"

#include <gcrypt.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <memory>

#include <linux/if_alg.h>
#include <sys/socket.h>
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

enum class Feed { Whole, Unreadable, Stopped };

// Feeds the whole file to consume chunk by chunk from its start, until consume returns false.
template <typename Consume>
Feed FeedWhole(int fd, char (&buffer)[kChunkBytes], Consume consume)
{
    for (off_t offset = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Feed::Unreadable;
        if (n == 0) return Feed::Whole;
        if (!consume(static_cast<std::size_t>(n))) return Feed::Stopped;
        offset += n;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// send until all of it is taken; MSG_MORE keeps the hash open for the next chunk.
bool SendAll(int socket, const char* data, std::size_t size, bool more)
{
    do {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    } while (size > 0);
    return true;
}

Result FromKernel(int fd)
{
    const Descriptor algorithm(socket(AF_ALG, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (algorithm.get() < 0) return {};
    sockaddr_alg address{};
    address.salg_family = AF_ALG;
    static constexpr char kType[] = "hash", kName[] = "sha256";
    static_assert(sizeof kType <= sizeof address.salg_type && sizeof kName <= sizeof address.salg_name);
    std::copy(std::begin(kType), std::end(kType), address.salg_type);
    std::copy(std::begin(kName), std::end(kName), address.salg_name);
    if (bind(algorithm.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
    const Descriptor operation(accept4(algorithm.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (operation.get() < 0) return {};

    char buffer[kChunkBytes];
    const Feed fed = FeedWhole(fd, buffer, [&](std::size_t n) { return SendAll(operation.get(), buffer, n, true); });
    if (fed == Feed::Unreadable) return {Result::State::Unreadable, {}};
    if (fed == Feed::Stopped || !SendAll(operation.get(), nullptr, 0, false)) return {};
    unsigned char digest[kDigestBytes];
    ssize_t got;
    do got = read(operation.get(), digest, sizeof digest);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof digest)) return {};
    return {Result::State::Digest, Hex(digest)};
}

Result FromLibrary(int fd)
{
    // Its version check is also its (repeatable) initialisation.
    if (!gcry_check_version(GCRYPT_VERSION)) return {};
    gcry_md_hd_t handle = nullptr;
    if (gcry_md_open(&handle, GCRY_MD_SHA256, 0) != 0) return {};
    const std::unique_ptr<gcry_md_handle, void (*)(gcry_md_hd_t)> context(handle, &gcry_md_close);
    char buffer[kChunkBytes];
    const Feed fed = FeedWhole(fd, buffer, [&](std::size_t n) {
        gcry_md_write(handle, buffer, n);
        return true;
    });
    if (fed != Feed::Whole) return {Result::State::Unreadable, {}};
    const unsigned char* digest = gcry_md_read(handle, GCRY_MD_SHA256);
    if (!digest) return {};
    return {Result::State::Digest, Hex(digest)};
}

} // namespace

Result OfFile(int fd, Source source)
{
    return source == Source::Kernel ? FromKernel(fd) : FromLibrary(fd);
}

std::string OfFile(int fd)
{
    Result result = OfFile(fd, Source::Kernel);
    if (result.state == Result::State::Unavailable) result = OfFile(fd, Source::Library);
    return result.state == Result::State::Digest ? result.hex : std::string();
}

} // namespace Sha256
