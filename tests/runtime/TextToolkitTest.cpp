/*
 * Checks the Text helpers against tables of inputs and expected results. The helpers covered are
 * byte-wise comparison that folds only ASCII letters, prefix, suffix and substring checks,
 * trimming with a default or a given character set, line splitting and taking, turning line breaks
 * into blanks, and strict number parsing. Where an operation is symmetric, each row is checked in
 * both directions, and each failure message names the inputs. Strings written with the s suffix
 * keep their embedded NULs, which plain literals would cut short.
 */
#include "runtime/TextToolkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(TextToolkit, ComparisonIgnoresAsciiLetterCaseOnly)
{
    // Each row is checked both ways: swapping a and b must negate order, and Same must hold
    // exactly when order is 0.
    const struct {
        std::string a, b;
        int order; // Compare(a, b)
    } cases[] = {
        {"Zelvanto", "zELVANTO", 0},
        {"a", "B", -1},
        {"b", "A", 1},
        {"Zelvanto_2016-05-02", "Zelvanto_2016-05-10", -1},
        {"Zel", "Zelvanto", -1},
        {"", "", 0},
        {"_", "a", -1}, // '_' lies between the cases: compared as lower case
        {"@", "`", -1}, // one bit apart, but no letters
        {"[", "{", -1},
        {"\xC4", "\xE4", -1},  // bytes above ASCII compare as they are, in any locale
        {"a\0B"s, "A\0b"s, 0}, // a NUL is a byte like any other
        {"a\0"s, "a"s, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::Compare(c.a, c.b), c.order) << c.a << " " << c.b;
        // The result is compared with the exact negation of order, so Compare must return -1, 0 or
        // 1, not just any value of the right sign.
        EXPECT_EQ(Text::Compare(c.b, c.a), -c.order) << c.b << " " << c.a;
        // Same is held to the same equality as Compare, so the two cannot disagree on any row.
        EXPECT_EQ(Text::Same(c.a, c.b), c.order == 0) << c.a << " " << c.b;
    }
    // Lower changes only the ASCII letters: digits, the comma, the blank and the two bytes above
    // ASCII come back unchanged.
    EXPECT_EQ(Text::Lower("MacBookPro8,1 \xC3\x84"), "macbookpro8,1 \xC3\x84");
}

TEST(TextToolkit, BeginsEndsAndContainsIgnoreCase)
{
    // The rows fix the edge cases: an empty part matches at both ends of a text, a part longer
    // than the text matches nowhere, and a NUL inside the part is compared as an ordinary byte.
    const struct {
        std::string text, part;
        bool begins, ends, contains;
    } cases[] = {
        {"Yes", "yes", true, true, true},
        {"YESterday", "yes", true, false, true},
        {"ye", "yes", false, false, false},
        {" yes", "yes", false, true, true},
        {"Safari.APP", ".app", false, true, true},
        {"Mach-O BUNDLE ppc", "bundle p", false, false, true},
        {"abc", "", true, true, true},
        {"", "a", false, false, false},
        {"x\0Y"s, "\0y"s, false, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::BeginsWith(c.text, c.part), c.begins) << c.text << " / " << c.part;
        EXPECT_EQ(Text::EndsWith(c.text, c.part), c.ends) << c.text << " / " << c.part;
        EXPECT_EQ(Text::Contains(c.text, c.part), c.contains) << c.text << " / " << c.part;
    }
}

TEST(TextToolkit, TrimTakesTheCallersCharacters)
{
    // Without a set, Trim removes blanks, tabs, CR and LF from both ends, and the next rows add
    // vertical tab and form feed but not NUL.
    EXPECT_EQ(Text::Trim(" \t value \r\n"), "value");
    EXPECT_EQ(Text::Trim(" \t "), "");
    EXPECT_EQ(Text::Trim(""), "");
    EXPECT_EQ(Text::Trim("\v\fx y\f"), "x y");
    EXPECT_EQ(Text::Trim("\0x\0"s), "\0x\0"s);
    // With a set given, only those characters go: here only the blank, so the tab stops the trim
    // at the end and the blank before it stays.
    EXPECT_EQ(Text::Trim(" 50% \t", " "), "50% \t");
    EXPECT_EQ(Text::TrimStart(" \t chunked \r", " \t"), "chunked \r");
    // TrimEnd leaves the leading tab alone, just as TrimStart leaves the trailing CR.
    EXPECT_EQ(Text::TrimEnd("\tchunked \t\r\r", " \t\r"), "\tchunked");
    // A text made only of trimmed characters becomes empty.
    EXPECT_EQ(Text::TrimEnd("\r\r", "\r"), "");
}

TEST(TextToolkit, LinesEndWhereTheCallerSays)
{
    using Text::LineBreaks;
    const struct {
        std::string text;
        LineBreaks breaks;
        Lines lines;
    } cases[] = {
        {"", LineBreaks::Any, {""}},
        {"one", LineBreaks::Any, {"one"}},
        {"a\r\nb\rc\nd", LineBreaks::Any, {"a", "b", "c", "d"}},
        {"a\n\nb", LineBreaks::Any, {"a", "", "b"}},
        {"a\r\n", LineBreaks::Any, {"a", ""}},
        {"\r\r\n\n", LineBreaks::Any, {"", "", "", ""}},
        {"\xC3\xBC &=+%", LineBreaks::Any, {"\xC3\xBC &=+%"}},
        {"a\r\nb\rc\n", LineBreaks::LineFeed, {"a\r", "b\rc", ""}},
        {"x\0\ny"s, LineBreaks::LineFeed, {"x\0"s, "y"}},
    };
    for (const auto& c : cases) {
        // SplitLines gives at least one line, and a break at the end gives a final empty line.
        // With Any, CR, LF and CRLF each end a line, so "\r\r\n\n" holds three breaks and gives
        // four empty lines. With LineFeed, a CR stays inside its line.
        EXPECT_EQ(Text::SplitLines(c.text, c.breaks), c.lines) << c.text;
        // Taking line by line gives the same lines, less the empty one after a final break.
        Lines taken;
        // TakeLine returns the first line and moves rest past its break; the loop stops once rest
        // is empty, so "a\r\n" gives only "a".
        for (std::string_view rest = c.text; !rest.empty();) taken.emplace_back(Text::TakeLine(rest, c.breaks));
        Lines expected = c.lines;
        // SplitLines never returns an empty list, so back() is valid here; for the empty text,
        // dropping its one empty line matches a loop that never runs.
        if (expected.back().empty()) expected.pop_back();
        EXPECT_EQ(taken, expected) << c.text;
    }
}

TEST(TextToolkit, OneLineTurnsEachLineBreakIntoOneBlank)
{
    // Each line break becomes one blank, and CRLF counts as a single break: "a\r\rb\n\n" has four
    // breaks and gives four blanks. Characters that are not breaks, as in the second-to-last row,
    // stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"Anna\nClassification: Security Problem", "Anna Classification: Security Problem"},
        {"ACME\r\nInc", "ACME Inc"},
        {"a\r\rb\n\n", "a  b  "},
        {"x\0\ny"s, "x\0 y"s},
        {"Anna\u2028Classification\u2029Bug", "Anna Classification Bug"},
        {"a\uFDD0b\uFDD1c", "a b c"}, // a text view's frame marks, given back as LF
        {"\u2027\u202A\uFDD2\u00A0", "\u2027\u202A\uFDD2\u00A0"},
        {"", ""},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(Text::OneLine(text), line) << text;
}

TEST(TextToolkit, WholeNumberIsTheWholeTextOrNothing)
{
    // A value is accepted only when the whole text is a number of the requested type: no blanks
    // around it, no plus sign, no trailing characters or NUL, and nothing past the type's range.
    const struct {
        std::string text;
        std::optional<std::int64_t> value;
    } signedCases[] = {
        {"200", 200},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"12abc", std::nullopt},
        {"1\0"s, std::nullopt},
    };
    // INT64_MAX plus one gives nullopt rather than wrapping.
    for (const auto& c : signedCases) EXPECT_EQ(Text::WholeNumber<std::int64_t>(c.text), c.value) << c.text;

    // For an unsigned type, a minus sign is refused rather than wrapped to a large value.
    EXPECT_EQ(Text::WholeNumber<std::size_t>("-5"), std::nullopt);
    EXPECT_EQ(Text::WholeNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(Text::WholeNumber<std::uint64_t>("18446744073709551616"), std::nullopt);
    // A base may be given, and hex digits of either case are read; a 0x prefix is not part of the
    // number, so that text does not parse.
    EXPECT_EQ(Text::WholeNumber<std::size_t>("fF", 16), 255u);
    EXPECT_EQ(Text::WholeNumber<std::size_t>("0x10", 16), std::nullopt);
    // For double the same whole-text rule holds: decimal and exponent forms parse, and a trailing
    // percent sign does not.
    EXPECT_EQ(Text::WholeNumber<double>("2.5"), 2.5);
    EXPECT_EQ(Text::WholeNumber<double>("1e3"), 1000.0);
    EXPECT_EQ(Text::WholeNumber<double>("2.5%"), std::nullopt);
}

} // namespace
