/*
 * Checks the text helpers against tables of inputs and their exact expected text: Format fills a
 * digit pattern, Str writes integers and doubles, Val reads the leading number of a text, Hex
 * writes two's complement and NthField splits at a separator. Only the locale test changes process
 * state: it switches the global C locale and restores the saved one at the end.
 */
#include "runtime/TextFunctions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// One row of the Format table: the value, the pattern and the exact text Format must return.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(TextFunctions, FormatRoundsHalfAwayFromZeroOnTheExactValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding works on the double actually stored: 0.35 is held just below 0.35 and gives 0.3,
    // while 2.45 is held just above and gives 2.5; 0.25 is exact and rounds away from zero to 0.3.
    // A "#" place drops a zero with no digit, so 0.5 with "#.##" gives ".5". Text around the
    // placeholders is copied, and a pattern without any placeholder returns only that text.
    const FormatCase cases[] = {
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {2.4999, "0", "2"},
        {0.25, "0.0", "0.3"},
        {0.35, "0.0", "0.3"},
        {2.45, "0.0", "2.5"},
        {0.05, "0.0", "0.1"},
        {-0.04, "0.0", "0.0"},
        {9.96, "0.0", "10.0"},
        {999.5, "0", "1000"},
        {0.0, "0", "0"},
        {1.8, "0.0", "1.8"},
        {2.0, "0.0", "2.0"},
        {1e20, "0", "100000000000000000000"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {12.0, "#.##", "12"},
        {7.0, "000", "007"},
        {3.14159, "x 0.00 y", "x 3.14 y"},
        {5.0, "GB", "GB"},
        {nan, "0.0", "NaN"},
        {inf, "0", "Inf"},
        {-inf, "0.0", "-Inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    // 1e308 has 309 integer digits, so this shows Format writes them all rather than switching to
    // an exponent.
    EXPECT_EQ(Text::Format(1e308, "0").size(), 309u);
}

// Format writes the separators of the user's locale, as the measured values show them beside the
// requirements; Str, Val and the rounding stay the same under every locale.
TEST(TextFunctions, FormatWritesTheUsersSeparatorsAndStrAndValIgnoreThem)
{
    // The returned string may be overwritten by the next setlocale call, so it is copied before
    // the loop changes the locale.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    struct LocaleCase {
        const char* locale;
        const char* oneDecimal;
        const char* grouped;
        const char* rounded;
    };
    for (const LocaleCase& c : {LocaleCase{"C", "4.0 GB", "1,234,567.89", "Intel 2.5 GHz"},
                                LocaleCase{"de_DE.UTF-8", "4,0 GB", "1.234.567,89", "Intel 2,5 GHz"}}) {
        SCOPED_TRACE(c.locale);
        // A locale that cannot be set fails the case instead of silently checking the C locale
        // twice.
        if (!std::setlocale(LC_ALL, c.locale)) {
            ADD_FAILURE() << "locale " << c.locale << " is missing (the test builds it with localedef)";
            continue;
        }
        EXPECT_EQ(Text::Format(4.0, "0.0 GB"), c.oneDecimal);
        EXPECT_EQ(Text::Format(1234567.891, "#,##0.00"), c.grouped);
        EXPECT_EQ("Intel " + Text::Format(2.45, "0.0") + " GHz", c.rounded);
        EXPECT_EQ(Text::Format(7.0, "0 MB"), "7 MB");
        EXPECT_EQ(Text::Str(2.5), "2.5");
        EXPECT_EQ(Text::Val("2.5"), 2.5);
        // Val stops at the comma under every locale, so "2,5" reads as 2.
        EXPECT_EQ(Text::Val("2,5"), 2.0);
    }
    // Restores the locale so the tests after this one see the original separators.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextFunctions, StrWritesIntegersWholeAndDoublesWithSevenDigits)
{
    EXPECT_EQ(Text::Str(std::int64_t{10}), "10");
    EXPECT_EQ(Text::Str(std::int64_t{-7}), "-7");
    EXPECT_EQ(Text::Str(std::int64_t{1234567890123}), "1234567890123");
    EXPECT_EQ(Text::Str(2.5), "2.5");
    EXPECT_EQ(Text::Str(10.0), "10");
    // Seven significant digits: 1/3 gives 0.3333333, and 1e10 needs more, so it is written with an
    // exponent.
    EXPECT_EQ(Text::Str(1.0 / 3), "0.3333333");
    EXPECT_EQ(Text::Str(1e10), "1e+10");
}

TEST(TextFunctions, ValReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"11,3", 11}, {"  42abc", 42}, {"\t-3.5", -3.5}, {"+7", 7},    {".5", 0.5},   {"4.0 (0x6)", 4}, {"1e3x", 1000},
        {"&h1F", 31}, {"&HfF", 255},   {"&o17", 15},     {"&b101", 5}, {"&h", 0},     {"&x1", 0},       {"abc", 0},
        {"", 0},      {"nan", 0},      {"inf", 0},       {"-", 0},     {"1e-999", 0}, {"0x6", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::Val(c.text), c.expected) << c.text;
    // An exponent past the double range gives infinity of the matching sign, while "1e-999" above
    // gives 0.
    EXPECT_EQ(Text::Val("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Text::Val("-1e999"), -std::numeric_limits<double>::infinity());
    // Eighteen hexadecimal digits do not fit 64 bits; the result equals the largest unsigned
    // 64-bit value converted to double.
    EXPECT_EQ(Text::Val("&hFFFFFFFFFFFFFFFFFF"), 18446744073709551615.0);
}

TEST(TextFunctions, HexShowsTheTwosComplementOfItsWidth)
{
    // Upper-case digits without leading zeros; a negative value is shown in the width of its type,
    // so -1 gives eight digits as int32_t and sixteen as int64_t.
    EXPECT_EQ(Text::Hex(std::int32_t{0x73D67300}), "73D67300");
    EXPECT_EQ(Text::Hex(std::int32_t{0}), "0");
    EXPECT_EQ(Text::Hex(std::int32_t{-1}), "FFFFFFFF");
    EXPECT_EQ(Text::Hex(std::int32_t{0xAB}), "AB");
    EXPECT_EQ(Text::Hex(std::int64_t{-1}), "FFFFFFFFFFFFFFFF");
}

// Fields count from 1; field 0 or one past the last gives empty text, and two adjacent separators
// enclose an empty field. "x" also matches "X", and a separator may be several characters long.
TEST(TextFunctions, NthFieldSplitsAtASeparatorOfAnyCase)
{
    EXPECT_EQ(Text::NthField("a:b:c", ":", 2), "b");
    EXPECT_EQ(Text::NthField("a:b:c", ":", 3), "c");
    EXPECT_EQ(Text::NthField("a:b:c", ":", 4), "");
    EXPECT_EQ(Text::NthField("a:b:c", ":", 0), "");
    EXPECT_EQ(Text::NthField("no colon", ":", 1), "no colon");
    EXPECT_EQ(Text::NthField("no colon", ":", 2), "");
    EXPECT_EQ(Text::NthField("a::b", ":", 2), "");
    EXPECT_EQ(Text::NthField("oneXtwoxthree", "x", 3), "three");
    EXPECT_EQ(Text::NthField("a--b", "--", 2), "b");
}

} // namespace
