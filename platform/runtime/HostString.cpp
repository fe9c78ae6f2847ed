/*
 * Builds, frees and re-encodes host strings. Allocate lays out the record and a zero-padded text
 * buffer, FromBytes wraps it in a StringRef that holds its single reference, and Unlock frees the
 * buffer and the record when the last reference goes. Every conversion runs through ConvertBytes,
 * which maps encoding tags to iconv names and grows its output until iconv has consumed all the
 * input. ToUTF8 and Convert add nil handling and turn a failure into an exception or into nullopt.
 */
#include "HostString.h"

#include "Exceptions.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <new>

namespace {

constexpr std::size_t kTrailingZeros = 4; // room for a UTF-32 terminator after the text

// The count is a plain word of the shared record layout, so atomic access comes from wrapping it
// at each use rather than from the field's type.
std::atomic_ref<REALword> RefCount(REALstringStruct* s)
{
    return std::atomic_ref<REALword>(s->words[kStringWordRefCount]);
}

const char* IconvName(uint32_t encoding)
{
    // UTF-16 and UTF-32 are named with this machine's byte order, so iconv reads and writes them
    // in native order without a byte order mark.
    constexpr bool little = std::endian::native == std::endian::little;
    switch (encoding) {
    case kREALEncodingMacRoman: return "MACINTOSH";
    case kREALEncodingISOLatin1: return "ISO-8859-1";
    case kREALEncodingWindowsLatin1: return "CP1252";
    case kREALEncodingASCII: return "US-ASCII";
    case kREALEncodingUTF16: return little ? "UTF-16LE" : "UTF-16BE";
    case kREALEncodingUTF8: return "UTF-8";
    case kREALEncodingUTF32: return little ? "UTF-32LE" : "UTF-32BE";
    default: return nullptr;
    }
}

// A new string with one reference, or nullptr when memory runs out.
REALstringStruct* Allocate(std::string_view bytes, uint32_t encoding) noexcept
{
    // calloc leaves byte 0 and the trailing bytes zero; for "abc" it takes 3 + 1 + 4 = 8 bytes,
    // with the text at 1 to 3 and zeros at 4 to 7.
    auto* buffer = static_cast<char*>(std::calloc(1, bytes.size() + 1 + kTrailingZeros));
    if (!buffer) return nullptr;
    auto* s = new (std::nothrow) REALstringStruct{};
    if (!s) {
        std::free(buffer);
        return nullptr;
    }
    if (!bytes.empty()) std::memcpy(buffer + 1, bytes.data(), bytes.size());
    s->words[kStringWordRefCount] = 1;
    s->words[kStringWordBuffer] = reinterpret_cast<REALword>(buffer);
    s->words[kStringWordCapacity] = bytes.size();
    s->words[kStringWordLength] = bytes.size();
    s->words[kStringWordEncoding] = encoding;
    return s;
}

} // namespace

void REALstringStruct::Lock() noexcept { RefCount(this).fetch_add(1, std::memory_order_relaxed); }

void REALstringStruct::Unlock() noexcept
{
    // Only the thread that takes the count from 1 to 0 frees the string; acq_rel makes the other
    // holders' earlier writes visible before the buffer is released.
    if (RefCount(this).fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::free(reinterpret_cast<void*>(words[kStringWordBuffer]));
    delete this;
}

std::string_view REALstringStruct::Bytes() const noexcept
{
    const char* buffer = reinterpret_cast<const char*>(words[kStringWordBuffer]);
    return {buffer + 1, static_cast<std::size_t>(words[kStringWordLength])};
}

namespace HostString {

StringRef FromBytes(std::string_view bytes, uint32_t encoding)
{
    // Empty text gives the nil string without allocating, so every built string has at least one
    // byte.
    if (bytes.empty()) return {};
    REALstringStruct* s = Allocate(bytes, encoding);
    if (!s) throw OutOfMemoryException("Out of memory building a string");
    return StringRef::Adopt(s);
}

StringRef FromUTF8(std::string_view utf8) { return FromBytes(utf8, kREALEncodingUTF8); }

std::string ToUTF8(const REALstringStruct* str)
{
    if (!str) return {};
    std::optional<std::string> utf8 = ConvertBytes(str->Bytes(), str->Encoding(), kREALEncodingUTF8);
    if (!utf8) throw RuntimeException("The text cannot be converted to UTF-8");
    return *utf8;
}

std::optional<StringRef> Convert(const REALstringStruct* str, uint32_t encoding)
{
    if (!str) return StringRef();
    std::optional<std::string> bytes = ConvertBytes(str->Bytes(), str->Encoding(), encoding);
    if (!bytes) return std::nullopt;
    return FromBytes(*bytes, encoding);
}

std::optional<std::string> ConvertBytes(std::string_view bytes, uint32_t from, uint32_t to)
{
    // Equal tags or an unknown side return the bytes unchanged before any name lookup, so this
    // succeeds even for tags IconvName does not map.
    if (from == to || from == kREALEncodingUnknown || to == kREALEncodingUnknown) return std::string(bytes);
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (!fromName || !toName) return std::nullopt;
    if (bytes.empty()) return std::string();

    iconv_t cd = iconv_open(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Starts at four output bytes per input byte plus 16. iconv advances in and inLeft past what
    // it has converted, so after E2BIG the buffer doubles and the loop resumes where it stopped,
    // with done keeping the bytes already written.
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t done = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* dst = out.data() + done;
        std::size_t outLeft = out.size() - done;
        std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        done = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // invalid or incomplete input, or not representable
        break;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(done);
    return out;
}

} // namespace HostString
