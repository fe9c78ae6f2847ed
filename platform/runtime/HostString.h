#pragma once

#include "Ref.h"
#include "plugin_abi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A host string: byte-exact text with an encoding tag. Its first words are those plug-ins for older
// hosts read directly (kStringWord*): reference count, buffer (text at buffer + 1, followed by four
// zero bytes), capacity, length in bytes, encoding. Only the encoding tag ever changes after building.
struct REALstringStruct {
    REALword words[kStringWords];

    void Lock() noexcept;
    void Unlock() noexcept;

    std::string_view Bytes() const noexcept;
    uint32_t Encoding() const noexcept { return static_cast<uint32_t>(words[kStringWordEncoding]); }
    void SetEncoding(uint32_t encoding) noexcept { words[kStringWordEncoding] = encoding; }
};

using StringRef = Ref<REALstringStruct>;

namespace HostString {

// The empty text is the nil string, as the framework passes it.
StringRef FromBytes(std::string_view bytes, uint32_t encoding);
StringRef FromUTF8(std::string_view utf8);

// The text as UTF-8 ("" for nil; bytes of unknown encoding are taken as they are). Throws
// RuntimeException when the text cannot be converted.
std::string ToUTF8(const REALstringStruct* str);
inline std::string ToUTF8(const StringRef& str) { return ToUTF8(str.Get()); }

// A new string holding the text in another encoding (nil for nil), or nullopt when the text cannot
// be represented. Unknown on either side keeps the bytes.
std::optional<StringRef> Convert(const REALstringStruct* str, uint32_t encoding);

// Converts bytes between encodings through iconv; nullopt on failure or an unsupported encoding.
std::optional<std::string> ConvertBytes(std::string_view bytes, uint32_t from, uint32_t to);

} // namespace HostString
