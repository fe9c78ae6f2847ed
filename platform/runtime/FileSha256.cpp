/*
 * Computes the SHA-256 of a whole file descriptor as lower-case hex. OfFile reads the file in
 * fixed chunks with pread, starting at offset zero, and feeds them to Digest. Digest gathers the
 * bytes into 64-byte blocks and compresses each full block into its eight-word state. Finish pads
 * the message, appends the bit length and writes out the state big-endian, and Hex turns the 32
 * bytes into 64 characters.
 */
#include "FileSha256.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <unistd.h>

namespace Sha256 {
namespace {

// Our own SHA-256 (FIPS 180-4) rather than a crypto library's: the seal is checked at every start,
// and a library's start-up pages cost more memory than the whole digest takes to compute.
constexpr std::size_t kBlockBytes = 64;
constexpr std::size_t kDigestBytes = 32;
// Small, so that the stack pages it touches at start-up stay few; the reads are cheap.
constexpr std::size_t kChunkBytes = 16 * 1024;

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class Digest {
public:
    // Bytes are gathered in block_ across calls, so the input may arrive split in any way. A block
    // is compressed as soon as it fills; for example, adding 100 bytes to an empty digest
    // compresses one block and leaves 36 bytes in block_.
    void Add(const unsigned char* bytes, std::size_t size)
    {
        length_ += size;
        while (size > 0) {
            const std::size_t take = std::min(size, kBlockBytes - used_);
            std::copy(bytes, bytes + take, block_.begin() + static_cast<std::ptrdiff_t>(used_));
            used_ += take;
            bytes += take;
            size -= take;
            if (used_ == kBlockBytes) {
                Compress();
                used_ = 0;
            }
        }
    }

    std::array<unsigned char, kDigestBytes> Finish()
    {
        // length_ counts bytes. bits is taken before the padding is added, because Add also
        // increases length_.
        const std::uint64_t bits = length_ * 8;
        static constexpr unsigned char kPadding[kBlockBytes] = {0x80};
        // The padding ends the message's length with 8 bytes to spare in the last block.
        const std::size_t padding = (used_ < 56 ? 56 : 56 + kBlockBytes) - used_;
        // Worked numbers: with 10 bytes in the block, padding is 46, bringing used_ to 56. With 60
        // bytes, padding is 60, which fills this block and leaves 56 in the next. The eight length
        // bytes then complete that block exactly.
        Add(kPadding, padding);
        unsigned char lengthBytes[8];
        for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        Add(lengthBytes, sizeof lengthBytes);
        std::array<unsigned char, kDigestBytes> digest{};
        // Each state word yields four bytes, most significant first.
        for (std::size_t i = 0; i < kDigestBytes; ++i)
            digest[i] = static_cast<unsigned char>(state_[i / 4] >> (24 - 8 * (i % 4)));
        return digest;
    }

private:
    void Compress()
    {
        std::array<std::uint32_t, 64> w{};
        // The block's 16 words are read big-endian and then expanded to 64 words.
        for (std::size_t i = 0; i < 16; ++i)
            w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16 |
                   std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 =
                h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
            const std::uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::uint32_t results[] = {a, b, c, d, e, f, g, h};
        // The compressed block is added to the running state word by word, wrapping modulo 2^32.
        for (std::size_t i = 0; i < 8; ++i) state_[i] += results[i];
    }

    std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, kBlockBytes> block_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;
};

std::string Hex(const std::array<unsigned char, kDigestBytes>& digest)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

} // namespace

std::string OfFile(int fd)
{
    Digest digest;
    unsigned char buffer[kChunkBytes];
    // pread takes an explicit offset, so the descriptor's own file position is neither used nor
    // moved.
    for (off_t offset = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        // A read interrupted by a signal is retried at the same offset. Any other error gives an
        // empty result.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        digest.Add(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return Hex(digest.Finish());
}

} // namespace Sha256
