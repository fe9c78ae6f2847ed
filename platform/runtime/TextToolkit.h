// The text toolkit every layer shares: comparison without regard to case, trimming, lines and
// whole numbers. Comparisons ignore ASCII letter case only, as the framework's do; every other byte
// (UTF-8 included) compares as it is, whatever the user's locale. Pure functions, no Qt.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Text {

// What Trim takes off unless the caller names other characters.
inline constexpr std::string_view kWhitespace = " \t\r\n\v\f";

constexpr char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string Lower(std::string_view text);

bool Same(std::string_view a, std::string_view b) noexcept;
bool BeginsWith(std::string_view text, std::string_view prefix) noexcept;
bool EndsWith(std::string_view text, std::string_view suffix) noexcept;
bool Contains(std::string_view text, std::string_view phrase) noexcept;

// Below, at or above 0 as a sorts before, with or after b: byte order with ASCII letters compared
// as lower case, a prefix before the longer text.
int Compare(std::string_view a, std::string_view b) noexcept;

// Without the given characters at both ends, at the start or at the end.
std::string_view Trim(std::string_view text, std::string_view blanks = kWhitespace) noexcept;
std::string_view TrimStart(std::string_view text, std::string_view blanks = kWhitespace) noexcept;
std::string_view TrimEnd(std::string_view text, std::string_view blanks = kWhitespace) noexcept;

// Where a line ends: at LF only (files and tools of this system), or at CR LF, CR and LF alike
// (text typed or pasted into a field).
enum class LineBreaks { LineFeed, Any };

// The text up to the first line break, without it; text moves past the break (to its end when there
// is none). A CR before an LF stays in the line when only LF breaks.
std::string_view TakeLine(std::string_view& text, LineBreaks breaks) noexcept;

// Every line: an empty text is one empty line, and a text ending in a break has an empty last line.
std::vector<std::string> SplitLines(std::string_view text, LineBreaks breaks);

// The text as one line: each line break (CR LF, CR or LF) becomes one blank, and so does each
// character a text view shows as a line break and gives back as LF: the Unicode line and paragraph
// separators (U+2028, U+2029) and the two noncharacters text documents mark frames with (U+FDD0,
// U+FDD1). A value shown in a text view and read back from it stays one line.
std::string OneLine(std::string_view text);
// The length of the break OneLine turns into a blank at the start of text; 0 when there is none.
// For writers that must not allocate (the crash path).
std::size_t OneLineBreakAt(std::string_view text) noexcept;

// The number that is the whole text (no blanks, no sign on an unsigned type, no prefix; in base for
// integers); nullopt for anything else and for a number outside Number's range.
template <class Number>
std::optional<Number> WholeNumber(std::string_view text, int base = 10)
{
    if (text.empty()) return std::nullopt;
    Number value{};
    const char* const end = text.data() + text.size();
    std::from_chars_result read{};
    if constexpr (std::is_floating_point_v<Number>) read = std::from_chars(text.data(), end, value);
    else read = std::from_chars(text.data(), end, value, base);
    if (read.ec != std::errc() || read.ptr != end) return std::nullopt;
    return value;
}

} // namespace Text
