/*
 * Searches report text without regard to letter case, comparing each pair of bytes after tolower.
 */
#include "ReportText.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameLetter(char a, char b)
{
    // The cast keeps bytes above 127 from reaching tolower as negative values.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
} // namespace

bool ReportText::Contains(std::string_view text, std::string_view phrase)
{
    return std::search(text.begin(), text.end(), phrase.begin(), phrase.end(), SameLetter) != text.end();
}

bool ReportText::EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()), SameLetter);
}
