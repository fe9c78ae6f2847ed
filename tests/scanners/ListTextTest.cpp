// What the scanner lists show of a name: every character that draws nothing of its own, escaped.
#include "scan_reports/ListText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListText, EscapesWhatWouldChangeOrHideTheShownNameAndKeepsTheRest)
{
    const struct {
        std::string name, shown;
    } cases[] = {
        {"Zelvanto.app", "Zelvanto.app"},
        {"Grüße – 日本語 עברית 🙂", "Grüße – 日本語 עברית 🙂"},
        {"RTL\u202Eppa.exe.app", "RTL<U+202E>ppa.exe.app"},
        {"\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u200E\u200F\u061C",
         "<U+202A><U+202B><U+202C><U+202D><U+2066><U+2067><U+2068><U+2069><U+200E><U+200F><U+061C>"},
        {"zero\u200Bwidth\u2060joiner\uFEFF", "zero<U+200B>width<U+2060>joiner<U+FEFF>"},
        {"soft\u00ADhyphen", "soft<U+00AD>hyphen"},
        {"tag\U000E0041end", "tag<U+E0041>end"},
        {"new\nline\ttab\r", "new<U+000A>line<U+0009>tab<U+000D>"},
        {std::string("nul\0here", 8), "nul<U+0000>here"},
        {"line\u2028para\u2029", "line<U+2028>para<U+2029>"},
        {"c1\u0085", "c1<U+0085>"},
        // Not UTF-8: each byte that is no part of a whole character.
        {"bad\xff\xfe.app", "bad<0xFF><0xFE>.app"},
        {"overlong\xc0\xaf", "overlong<0xC0><0xAF>"},
        {"surrogate\xed\xa0\x80", "surrogate<0xED><0xA0><0x80>"},
        {"cut\xe2\x80", "cut<0xE2><0x80>"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ListText::Visible(c.name), c.shown) << c.shown;
}

} // namespace
