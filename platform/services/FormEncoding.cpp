/*
 * URLEncode percent-encodes every byte except ASCII letters, digits and -._~, so a space becomes
 * %20 and byte 0xC3 becomes %C3; FormEncode joins the pairs as name=value with &, in the order
 * given.
 */
#include "FormEncoding.h"

#include <cctype>

std::string URLEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        // Separators go only between pairs: no fields give an empty string, and an empty name and
        // value still give "=".
        if (!out.empty()) out += '&';
        out += URLEncode(name);
        out += '=';
        out += URLEncode(value);
    }
    return out;
}
