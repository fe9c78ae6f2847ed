/*
 * Implements the toolkit's case-blind comparisons, trimming and line splitting on string_views.
 * Every comparison folds only ASCII A to Z through Lower, so every other byte, UTF-8 included,
 * must match exactly. TakeLine and SplitLines share FindBreak, which treats CR LF as one break
 * under LineBreaks::Any. OneLine instead walks the text with OneLineBreakAt, which also recognises
 * the Unicode separators.
 */
#include "TextToolkit.h"

#include <algorithm>
#include <utility>

namespace Text {

namespace {

bool SameLetter(char a, char b) noexcept { return Lower(a) == Lower(b); }

// Where the first line break starts and how many bytes it takes; npos and 0 when there is none.
std::pair<std::size_t, std::size_t> FindBreak(std::string_view text, LineBreaks breaks) noexcept
{
    const std::size_t at = breaks == LineBreaks::LineFeed ? text.find('\n') : text.find_first_of("\r\n");
    if (at == std::string_view::npos) return {at, 0};
    // A lone CR counts as one byte. Under LineFeed this search never stops at a CR, so a CR before
    // the LF stays in the line.
    const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    return {at, crlf ? 2 : 1};
}

} // namespace

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = Lower(c);
    return lower;
}

bool Same(std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool BeginsWith(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && Same(text.substr(0, prefix.size()), prefix);
}

bool EndsWith(std::string_view text, std::string_view suffix) noexcept
{
    return text.size() >= suffix.size() && Same(text.substr(text.size() - suffix.size()), suffix);
}

bool Contains(std::string_view text, std::string_view phrase) noexcept
{
    // std::search finds an empty phrase at the start of any non-empty text, but on an empty text
    // it returns end, so Contains("", "") is false.
    return std::search(text.begin(), text.end(), phrase.begin(), phrase.end(), SameLetter) != text.end();
}

int Compare(std::string_view a, std::string_view b) noexcept
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Bytes compare as unsigned after folding, so UTF-8 lead bytes sort after all of ASCII.
        const auto x = static_cast<unsigned char>(Lower(a[i]));
        const auto y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view TrimStart(std::string_view text, std::string_view blanks) noexcept
{
    // find_first_not_of gives npos when every character is a blank, and min turns that into
    // removing the whole text.
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text;
}

std::string_view TrimEnd(std::string_view text, std::string_view blanks) noexcept
{
    const std::size_t last = text.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks) noexcept
{
    return TrimEnd(TrimStart(text, blanks), blanks);
}

std::string_view TakeLine(std::string_view& text, LineBreaks breaks) noexcept
{
    const auto [at, length] = FindBreak(text, breaks);
    const std::string_view line = text.substr(0, at);
    // When no break is found, the whole rest is the line and text becomes empty.
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + length);
    return line;
}

std::vector<std::string> SplitLines(std::string_view text, LineBreaks breaks)
{
    std::vector<std::string> lines;
    for (;;) {
        const auto [at, length] = FindBreak(text, breaks);
        lines.emplace_back(text.substr(0, at));
        // "a\n" gives "a" and "", and "" gives one empty line.
        if (at == std::string_view::npos) return lines;
        text.remove_prefix(at + length);
    }
}

std::size_t OneLineBreakAt(std::string_view text) noexcept
{
    // In UTF-8: U+2028, U+2029, U+FDD0, U+FDD1.
    constexpr std::string_view kShownAsBreaks[] = {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"};
    if (text.starts_with("\r\n")) return 2;
    if (text.starts_with('\r') || text.starts_with('\n')) return 1;
    for (const std::string_view separator : kShownAsBreaks)
        if (text.starts_with(separator)) return separator.size();
    return 0;
}

std::string OneLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = OneLineBreakAt(text);
        // Each break becomes one blank however many bytes it has, so "a\r\nb" gives "a b".
        line += length ? ' ' : text[0];
        // Advancing at least one byte lets an ordinary character move the scan forward.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return line;
}

} // namespace Text
