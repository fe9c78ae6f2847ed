/*
 * Implements Format, Str, Val, Hex and NthField. Format takes the first run of pattern characters
 * and parses it into digit counts and grouping. FormatNumber then rounds the value's exact decimal
 * expansion as a digit string, so binary rounding never enters the result, and adds the locale's
 * separators, which it reads fresh on each call. Val reads decimal text with std::from_chars after
 * its own sign and prefix checks, and NthField scans with the toolkit's case-blind Same.
 */
#include "TextFunctions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <langinfo.h>
#include <limits>

namespace Text {

namespace {

constexpr std::string_view kNumberPatternChars = "0#,.";

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The exact decimal expansion of a finite, non-negative double: every double has at most 1074
// fraction digits, so this precision never rounds.
std::string ExactDecimal(double magnitude)
{
    // Up to 309 integer digits, the point and 1074 fraction digits fit in 1500 characters.
    std::array<char, 1500> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 1074);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

// Adds one to the last digit of a digit string, carrying to the left; true when it grew a digit.
bool Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    // Only reached when every digit was 9: "999" becomes "1000".
    digits.insert(digits.begin(), '1');
    return true;
}

struct Separators {
    std::string decimal;
    std::string thousands;
};

// A separator of the user's locale as UTF-8; the fallback when the locale has none or writes it in
// another character set.
std::string LocaleSeparator(const char* text, const char* fallback)
{
    if (!text || !*text) return fallback;
    const std::string_view separator(text);
    const bool ascii = std::all_of(separator.begin(), separator.end(), [](char c) { return (c & 0x80) == 0; });
    // Non-ASCII separator bytes are kept only under a UTF-8 codeset; under any other character set
    // they would not be UTF-8.
    if (ascii || std::string_view(nl_langinfo(CODESET)) == "UTF-8") return std::string(separator);
    return fallback;
}

// The separators of the C library's current numeric locale, which the toolkit sets from the
// environment at start-up. The C locale has no thousands separator; "," stands in for it.
Separators UserSeparators()
{
    const std::lconv* conventions = std::localeconv();
    if (!conventions) return {".", ","};
    return {LocaleSeparator(conventions->decimal_point, "."), LocaleSeparator(conventions->thousands_sep, ",")};
}

std::string Grouped(const std::string& digits, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each position that has a multiple of three digits left:
        // "1234567" gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

struct NumberPattern {
    int minIntegerDigits = 0;
    int minFractionDigits = 0;
    int maxFractionDigits = 0;
    bool grouping = false;
};

NumberPattern ParseNumberPattern(std::string_view section)
{
    NumberPattern pattern;
    const std::size_t point = section.find('.');
    // With no point, substr takes the whole section as the integer part.
    const std::string_view integer = section.substr(0, point);
    for (char c : integer) {
        if (c == '0') ++pattern.minIntegerDigits;
        if (c == ',') pattern.grouping = true;
    }
    if (point != std::string_view::npos) {
        for (char c : section.substr(point + 1)) {
            if (c == '0') ++pattern.minFractionDigits;
            // Each '0' or '#' after the point allows one fraction digit, and only '0' forces one:
            // "0.0#" gives a minimum of 1 and a maximum of 2.
            if (c == '0' || c == '#') ++pattern.maxFractionDigits;
        }
    }
    return pattern;
}

std::string FormatNumber(double value, const NumberPattern& pattern)
{
    const std::string exact = ExactDecimal(std::fabs(value));
    const std::size_t point = exact.find('.');
    std::string integer = exact.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : exact.substr(point + 1);
    // Padding to at least maxFractionDigits + 1 digits makes sure the rounding digit at that index
    // exists.
    fraction.resize(std::max<std::size_t>(fraction.size(), pattern.maxFractionDigits + 1), '0');

    // Only the first dropped digit decides, and that is exact half-up on the magnitude because the
    // expansion is exact: 2.5 under "0" looks at '5' and rounds to 3.
    const bool roundUp = fraction[pattern.maxFractionDigits] >= '5';
    fraction.resize(pattern.maxFractionDigits);
    if (roundUp) {
        // Integer and fraction are joined so a carry can cross the point, then split again from
        // the right: 9.96 under "0.0" turns "99" into "100", which splits as "10" and "0".
        std::string all = integer + fraction;
        Increment(all);
        integer = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(all.size() - fraction.size());
    }
    while (static_cast<int>(fraction.size()) > pattern.minFractionDigits && fraction.back() == '0') fraction.pop_back();

    const std::size_t firstNonZero = integer.find_first_not_of('0');
    // Leading zeros are stripped so that only the pattern's '0' count pads: 0.5 under "#.#" prints
    // ".5" in the C locale.
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    if (static_cast<int>(integer.size()) < pattern.minIntegerDigits)
        integer.insert(0, pattern.minIntegerDigits - integer.size(), '0');

    // The check comes after rounding, so -0.04 under "0.0" prints "0.0" without a sign.
    const bool isZero =
        integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    const Separators separators = UserSeparators();
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += pattern.grouping ? Grouped(integer, separators.thousands) : integer;
    if (!fraction.empty()) out += separators.decimal + fraction;
    return out;
}

} // namespace

std::string Format(double value, std::string_view pattern)
{
    const std::size_t start = pattern.find_first_of(kNumberPatternChars);
    // A pattern with no number characters comes back unchanged, whatever the value.
    if (start == std::string_view::npos) return std::string(pattern);
    // Only the first run of "0#,." is the number; any later run is copied as literal text.
    std::size_t end = pattern.find_first_not_of(kNumberPatternChars, start);
    if (end == std::string_view::npos) end = pattern.size();

    std::string number;
    // NaN and the infinities bypass the pattern but keep its surrounding text.
    if (std::isnan(value)) number = "NaN";
    else if (std::isinf(value)) number = value < 0 ? "-Inf" : "Inf";
    else number = FormatNumber(value, ParseNumberPattern(pattern.substr(start, end - start)));
    return std::string(pattern.substr(0, start)) + number + std::string(pattern.substr(end));
}

std::string Str(std::int64_t value) { return std::to_string(value); }

std::string Str(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
    if (error != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

double Val(std::string_view text)
{
    text = TrimStart(text, " \t");
    if (text.empty()) return 0;

    if (text.size() >= 2 && text[0] == '&') {
        int base = 0;
        switch (text[1]) {
        case 'h':
        case 'H': base = 16; break;
        case 'o':
        case 'O': base = 8; break;
        case 'b':
        case 'B': base = 2; break;
        default: return 0;
        }
        std::uint64_t number = 0;
        // from_chars accepts no sign here, so "&h-1" reads 0, and "&hFFxyz" stops after FF and
        // reads 255.
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), number, base);
        if (error == std::errc::result_out_of_range)
            return static_cast<double>(std::numeric_limits<std::uint64_t>::max());
        return error == std::errc() ? static_cast<double>(number) : 0.0;
    }

    double sign = 1;
    if (text[0] == '+' || text[0] == '-') {
        sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
    }
    // from_chars also reads "inf" and "nan"; the framework reads only digits.
    const bool startsNumber =
        !text.empty() && (IsDigit(text[0]) || (text[0] == '.' && text.size() > 1 && IsDigit(text[1])));
    // A lone "." or a sign followed by a letter yields 0.
    if (!startsNumber) return 0;
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range) {
        const std::string_view read(text.data(), static_cast<std::size_t>(end - text.data()));
        const std::size_t exponent = read.find_first_of("eE");
        // Out of range with a negative exponent means underflow, so "1e-400" gives 0; any other
        // overflow keeps its sign as an infinity, so "-1e400" gives -Inf.
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < read.size() && read[exponent + 1] == '-';
        return tiny ? 0.0 : sign * std::numeric_limits<double>::infinity();
    }
    return error == std::errc() ? sign * number : 0.0;
}

namespace {

template <class Unsigned>
std::string HexDigits(Unsigned value)
{
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
    std::string out(buffer.data(), error == std::errc() ? end : buffer.data());
    for (char& c : out)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

std::string Hex(std::int32_t value) { return HexDigits(static_cast<std::uint32_t>(value)); }

std::string Hex(std::int64_t value) { return HexDigits(static_cast<std::uint64_t>(value)); }

std::string_view NthField(std::string_view text, std::string_view separator, int n)
{
    if (n < 1) return {};
    // An empty separator never splits: field 1 is the whole text.
    if (separator.empty()) return n == 1 ? text : std::string_view();
    std::size_t fieldStart = 0;
    int field = 1;
    for (std::size_t i = 0; i + separator.size() <= text.size();) {
        if (Same(text.substr(i, separator.size()), separator)) {
            if (field == n) return text.substr(fieldStart, i - fieldStart);
            ++field;
            // The scan jumps past each match, so matches never overlap: "aaa" split at "aa" has
            // the fields "" and "a".
            i += separator.size();
            fieldStart = i;
        } else {
            ++i;
        }
    }
    return field == n ? text.substr(fieldStart) : std::string_view();
}

} // namespace Text
