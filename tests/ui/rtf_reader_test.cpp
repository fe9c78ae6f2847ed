/*
 * Tests the RTF reader on literal strings and on a file shipped with the sources. It covers
 * paragraphs and runs with bold, italic, underline, size, colour and alignment; escaped and
 * special characters; destinations that are skipped; malformed input; and very deep group nesting.
 * Every test reads through the local Read helper and checks either plainText or the styles of
 * individual runs.
 */
#include "ui/RtfReader.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

StyledDocument Read(std::string_view rtf) { return RtfReader::Read(rtf); }

TEST(RtfReader, ParagraphsAndCharacterStyles)
{
    // Runs split wherever the character style changes: "Hello ", "bold", the plain text between,
    // "italic", the space after the group, then "under". A missing split would shift every index
    // checked below.
    const auto doc =
        Read(R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}\f0\fs24 Hello \b bold\b0  and {\i italic} \ul under\ulnone .\par
Second\par})");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.plainText(), "Hello bold and italic under.\nSecond");
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Hello ");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(runs[1].text, "bold");
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[3].text, "italic");
    EXPECT_TRUE(runs[3].style.italic);
    EXPECT_FALSE(runs[4].style.italic); // the group's italic ends with the group
    EXPECT_EQ(runs[5].text, "under");
    EXPECT_TRUE(runs[5].style.underline);
}

TEST(RtfReader, SizesColoursAndAlignment)
{
    // Colour table entry 0 is empty, so cf1 is red, cf2 is navy, and cf0 gives no colour at all.
    // The second paragraph's pard resets alignment to left, and the third paragraph keeps its qr
    // because no pard follows.
    const auto doc = Read(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue128;}
\pard\qc\fs40\cf1 Title\par
\pard\fs20\cf2 small {\cf0 auto}\par
\qr right\par})");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].align, ParagraphAlign::Center);
    EXPECT_EQ(doc.paragraphs[0].runs[0].style.halfPoints, 40);
    EXPECT_EQ(doc.paragraphs[0].runs[0].style.colour, 0xFF0000u);
    EXPECT_EQ(doc.paragraphs[1].align, ParagraphAlign::Left);
    EXPECT_EQ(doc.paragraphs[1].runs[0].style.colour, 0x000080u);
    EXPECT_EQ(doc.paragraphs[1].runs[1].style.colour, std::nullopt);
    EXPECT_EQ(doc.paragraphs[2].align, ParagraphAlign::Right);
}

TEST(RtfReader, EscapesAndSpecialCharacters)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    // uc sets how many fallback characters follow each u escape: uc2 skips the two hex escapes and
    // uc0 skips none, so the space after the number is only a delimiter. Negative u values count
    // down from 65536. A surrogate pair joins into one character, and a lone low surrogate is
    // replaced.
    const Case cases[] = {
        {R"({\rtf1 gr\'fc\'df \'84x\'93})", "grüß „x“"},
        {R"({\rtf1 a\u8211?b})", "a–b"},
        {R"({\rtf1\uc2 a\u8211\'96\'96b})", "a–b"},
        {R"({\rtf1\uc0 a\u8364 b})", "a€b"},
        {R"({\rtf1 \u-10179?\u-8704?})", "😀"},     // a surrogate pair, written negative
        {R"({\rtf1 \u56832?x})", "\xEF\xBF\xBDx"}, // a lone low surrogate
        {R"({\rtf1 a\~b\_c\-d\{\}\\})", "a\xC2\xA0"
                                        "b\xE2\x80\x91"
                                        "cd{}\\"},
        {R"({\rtf1 a\tab b\line c})", "a\tb\xE2\x80\xA8"
                                      "c"},
        {R"({\rtf1 \ldblquote x\rdblquote \emdash})", "“x”—"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.rtf).plainText(), c.text) << c.rtf;
}

TEST(RtfReader, SkipsDestinationsThatAreNoText)
{
    // The font table, stylesheet, info block, starred destinations and pict are skipped along with
    // their nested groups. bin4 takes the four bytes after its space, including the braces, as
    // binary data, so they neither close a group nor appear as text.
    const auto doc = Read(R"({\rtf1{\fonttbl{\f0\fswiss Helvetica;}}{\stylesheet{\s0 Normal;}}{\info{\title T}}
{\*\generator Writer 1.0;}{\*\unknowndest {nested} text}{\pict\pngblip 89504e47}\bin4 {}}xvisible})");
    EXPECT_EQ(doc.plainText(), "visible");
}

TEST(RtfReader, MalformedInputEndsWithTheReadableText)
{
    struct Case {
        std::string rtf;
        std::string text;
    };
    // Reading stops at the end of the outermost group or of the input. A bin count past the end
    // consumes the rest of the input. A size too large for an integer does not stop reading, and
    // an overlong control word is dropped. Empty input gives empty text.
    const Case cases[] = {
        {"{\\rtf1 open {\\b bold", "open bold"}, // groups never closed
        {"{\\rtf1 a}} after}", "a"},             // text after the document is not read
        {"}}}{\\rtf1 a}", "a"},                  // stray closing braces first
        {"{\\rtf1 cut\\'4", "cut4"},             // escape cut short: its digit is text
        {"{\\rtf1 bad\\'zz hex}", "badzz hex"},
        {"{\\rtf1 x\\u", "x"},
        {std::string("{\\rtf1 a\\'00b\\u0?c") + '\0' + "d}", "abcd"}, // NUL is no text, however written
        {"{\\rtf1 x\\bin999999999", "x"},
        {"{\\rtf1\\fs99999999999999999999 big}", "big"},
        {"{\\rtf1 \\" + std::string(5000, 'a') + " word}", "word"},
        {"", ""},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.rtf).plainText(), c.text) << c.rtf.substr(0, 60);
}

TEST(RtfReader, DeepNestingNeitherOverflowsNorLosesBalance)
{
    // The 200000 groups open straight after "start" with no space, which yields "startdeep". The
    // bold set innermost must be gone once all the groups close.
    const int depth = 200000;
    std::string rtf = "{\\rtf1 start";
    rtf += std::string(depth, '{') + "\\b deep" + std::string(depth, '}');
    rtf += " end}";
    const auto doc = Read(rtf);
    EXPECT_EQ(doc.plainText(), "startdeep end");
    EXPECT_FALSE(doc.paragraphs[0].runs.back().style.bold); // the deep groups were all closed again
}

TEST(RtfReader, ReadsTheShippedImprint)
{
    // The file is opened in binary mode so its bytes reach the reader without newline translation.
    std::ifstream file(TestPaths::Source() / "resources/Impressum2016.rtf", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const auto doc = Read(bytes.str());
    const std::string text = doc.plainText();
    // rfind with position 0 checks whether the text starts with the given string.
    EXPECT_EQ(text.rfind("Zelvanto\n", 0), 0u);
    EXPECT_NE(text.find("Kolmera"), std::string::npos);
    EXPECT_NE(text.find("prüft"), std::string::npos);
    // Names from the font table must not leak into the text.
    EXPECT_EQ(text.find("Helvetica"), std::string::npos);
    EXPECT_TRUE(doc.paragraphs[0].runs[0].style.bold);
}

} // namespace
