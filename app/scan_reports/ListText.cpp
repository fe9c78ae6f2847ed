/*
 * Makes text printable in a list: each well-formed UTF-8 character is copied unless a kInvisible
 * range holds it, which becomes <U+XXXX>, and each byte starting no well-formed sequence becomes
 * <0xXX>, with decoding resumed at the next byte.
 */
#include "ListText.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Unicode's format characters (general category Cf), the line and paragraph separators, and the
// control characters: nothing of them is drawn as itself.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool Invisible(char32_t c)
{
    for (const auto& [first, last] : kInvisible)
        if (c >= first && c <= last) return true;
    return false;
}

struct Decoded {
    char32_t c;
    std::size_t length;
};

// One well-formed UTF-8 sequence at the start of text: no overlong form, no surrogate, nothing past
// U+10FFFF.
std::optional<Decoded> DecodeOne(std::string_view text)
{
    // Reads text[0] unchecked, so text must not be empty; Visible calls it only inside its
    // non-empty loop. Lead bytes 0x80-0xBF and 0xF8-0xFF match no branch and are rejected.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of text is rejected rather than read past.
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms fall under least: C0 80 decodes to 0, below 0x80, and is rejected. Leads F5
    // to F7 pass the bit test but exceed 0x10FFFF here.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return Decoded{c, length};
}

std::string Escaped(const char* format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string ListText::Visible(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Decoded> one = DecodeOne(text);
        // Advancing one byte lets a good sequence after a bad byte still decode: C0 80 gives
        // <0xC0><0x80>.
        if (!one) {
            shown += Escaped("<0x%02X>", static_cast<std::uint8_t>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        // %04X is only a minimum width: a tab gives <U+0009>, U+E0020 gives <U+E0020>.
        if (Invisible(one->c)) shown += Escaped("<U+%04X>", static_cast<unsigned>(one->c));
        else shown.append(text.substr(0, one->length));
        text.remove_prefix(one->length);
    }
    return shown;
}
