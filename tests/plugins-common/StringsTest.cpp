/*
 * Tests rbText, which turns a host string into UTF-8, and REALBuildUnicodeString, which builds
 * host strings from bytes in a given encoding, against FakeHost at several host versions. rbText
 * reads ASCII text of byte encodings in place and otherwise converts through the host: as string
 * data on newer hosts, read in place for UTF-8 before 2015.03, or into a new host string before
 * 2012.0. It gives back whatever it holds when it is destroyed. Building tags ASCII-only text as
 * ASCII for some encodings, and on older hosts prepares UTF-16 and UTF-32 itself. Missing host
 * services give nil strings or failed, empty text.
 */
#include <cstring>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "UnicodeString.h"
#include "rbText.h"

namespace {

using StringsTest = FakeHostTest;

// Where the string's own text starts; comparing GetUTF8 with it shows whether rbText read in place
// or converted.
const char* OwnBytes(REALstring string)
{
    return reinterpret_cast<const char*>(reinterpret_cast<const REALword*>(string)[kStringWordBuffer]) + 1;
}

// The raw bytes in machine byte order, four per code point, so {0x1F600} gives 4 bytes.
std::string Utf32Bytes(const std::vector<std::uint32_t>& codePoints)
{
    return std::string(reinterpret_cast<const char*>(codePoints.data()), codePoints.size() * 4);
}

// The raw bytes in machine byte order, two per unit, so {'h', 'i'} gives 4 bytes.
std::string Utf16Bytes(const std::vector<std::uint16_t>& units)
{
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

TEST_F(StringsTest, NilStringIsTheEmptyText)
{
    // A nil string gives empty text and does not count as a failure.
    rbText text(nullptr);
    EXPECT_STREQ(text.GetUTF8(), "");
    EXPECT_EQ(text.Length(), 0);
    EXPECT_FALSE(text.Failed());
}

TEST_F(StringsTest, AsciiTextOfByteEncodingsIsUsedWithoutConversion)
{
    // Both a new and an old host read these in place.
    for (double version : {2016.04, 2011.4}) {
        useHost(version);
        for (std::uint32_t encoding : {kREALEncodingMacRoman, kREALEncodingISOLatin1, kREALEncodingWindowsLatin1,
                                       kREALEncodingASCII, kREALEncodingUTF8, kREALEncodingUnknown}) {
            REALstring string = host->makeString("plain text", encoding);
            {
                rbText text(string);
                // The same pointer, not just equal text, shows that nothing was copied.
                EXPECT_EQ(text.GetUTF8(), OwnBytes(string)) << std::hex << encoding;
                EXPECT_EQ(text.Length(), 10);
                EXPECT_EQ(text.GetUTF8()[10], '\0');
                // rbText holds one extra reference while it lives, from locking the string, and
                // drops it when destroyed.
                EXPECT_EQ(host->references(string), 2);
            }
            EXPECT_EQ(host->references(string), 1);
            host->release(string);
        }
        // No host string was built for any of these, and none is left alive.
        EXPECT_TRUE(host->built().empty());
        EXPECT_EQ(host->liveStrings(), 0);
    }
}

TEST_F(StringsTest, ConversionToUtf8ByEncodingAndHostEra)
{
    const struct {
        double version;
        std::string bytes;
        std::uint32_t encoding;
        const char* utf8;
        bool ownBytes;
    } cases[] = {
        // Newer hosts hand out converted text as string data.
        {2016.04, "caf\xE9", kREALEncodingISOLatin1, "caf\xC3\xA9", false},
        {2016.04, "\x8A", kREALEncodingMacRoman, "\xC3\xA4", false},
        {2016.04, "\x80", kREALEncodingWindowsLatin1, "\xE2\x82\xAC", false},
        {2016.04, "caf\xC3\xA9", kREALEncodingUTF8, "caf\xC3\xA9", false},
        {2016.04, Utf16Bytes({'h', 'i'}), kREALEncodingUTF16, "hi", false},
        {2012.0, Utf32Bytes({0x1F600}), kREALEncodingUTF32, "\xF0\x9F\x98\x80", false},
        // Hosts before 2015.03 let UTF-8 and ASCII text be read in place.
        {2015.0, "caf\xC3\xA9", kREALEncodingUTF8, "caf\xC3\xA9", true},
        // Hosts before 2012.0 convert into a new host string.
        {2011.4, "caf\xE9", kREALEncodingISOLatin1, "caf\xC3\xA9", false},
        {2011.4, Utf16Bytes({'h', 'i'}), kREALEncodingUTF16, "hi", false},
        // Bytes without an encoding are read as Mac Roman, in every era.
        {2016.04, "\x80pfel", kREALEncodingUnknown, "\xC3\x84pfel", false},
        {2011.4, "\x80pfel", kREALEncodingUnknown, "\xC3\x84pfel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << std::hex << c.encoding << " " << c.utf8);
        useHost(c.version);
        REALstring string = host->makeString(c.bytes, c.encoding);
        {
            rbText text(string);
            EXPECT_STREQ(text.GetUTF8(), c.utf8);
            // Length counts UTF-8 bytes, so café in Latin-1 goes in as 4 bytes and comes out as 5.
            EXPECT_EQ(text.Length(), static_cast<std::intptr_t>(std::strlen(c.utf8)));
            // Only UTF-8 read on a host before 2015.03 returns the string's own buffer.
            EXPECT_EQ(text.GetUTF8() == OwnBytes(string), c.ownBytes);
            EXPECT_FALSE(text.Failed());
        }
        host->release(string);
        // Once rbText and the source are gone, every host string and all string data have been
        // given back.
        EXPECT_EQ(host->liveStrings(), 0);
        EXPECT_EQ(host->stringDataOutstanding(), 0);
    }
}

TEST_F(StringsTest, WhatTheConversionHoldsIsGivenBackAtDestruction)
{
    REALstring string = host->makeString("caf\xE9", kREALEncodingISOLatin1);
    {
        rbText text(string);
        // GetUTF8 starts the conversion, and the string data it gets stays outstanding until
        // rbText is destroyed.
        text.GetUTF8();
        EXPECT_EQ(host->stringDataOutstanding(), 1);
    }
    EXPECT_EQ(host->stringDataOutstanding(), 0);
    host->release(string);

    // Before 2012.0 the conversion is a second host string, released together with rbText.
    useHost(2011.4);
    string = host->makeString("caf\xE9", kREALEncodingISOLatin1);
    {
        rbText text(string);
        text.GetUTF8();
        EXPECT_EQ(host->liveStrings(), 2); // the source and its UTF-8 conversion
    }
    EXPECT_EQ(host->liveStrings(), 1);
    host->release(string);
}

TEST_F(StringsTest, FailedConversionGivesTheEmptyText)
{
    const struct {
        double version;
        const char* missing;
    } cases[] = {{2016.04, "PluginGetStringData"}, {2011.4, "REALConvertString"}};
    for (const auto& c : cases) {
        // Removing the service each era converts with makes the conversion fail: the text is empty
        // and Failed reports it.
        newHost(c.version).removeService(c.missing);
        host->load();
        REALstring string = host->makeString("caf\xE9", kREALEncodingISOLatin1);
        {
            rbText text(string);
            EXPECT_STREQ(text.GetUTF8(), "") << c.missing;
            EXPECT_EQ(text.Length(), 0);
            EXPECT_TRUE(text.Failed());
        }
        host->release(string);
    }
}

TEST_F(StringsTest, HostWithoutEncodingOrLockServices)
{
    // Without the encoding service the string is taken as byte-compatible and read in place even
    // though its bytes are UTF-16. Without the lock service no reference is taken.
    newHost(2016.04).removeService("REALGetStringEncoding");
    host->removeService("REALLockString");
    host->load();
    REALstring string = host->makeString("abc", kREALEncodingUTF16);
    {
        rbText text(string);
        EXPECT_EQ(text.GetUTF8(), OwnBytes(string)); // taken as byte-compatible text
        EXPECT_EQ(host->references(string), 1);      // nothing locked, so nothing to unlock
    }
    EXPECT_EQ(host->references(string), 1);
    host->release(string);
}

TEST_F(StringsTest, BuildingGivesNilForNoText)
{
    const char data[] = "x";
    // A zero or negative length, null data and a length of 0x80000000 each give nil, and no string
    // is built.
    EXPECT_EQ(REALBuildUnicodeString(data, 0, kREALEncodingUTF8), nullptr);
    EXPECT_EQ(REALBuildUnicodeString(data, -1, kREALEncodingUTF8), nullptr);
    EXPECT_EQ(REALBuildUnicodeString(nullptr, 1, kREALEncodingUTF8), nullptr);
    EXPECT_EQ(REALBuildUnicodeString(data, std::int64_t{0x80000000}, kREALEncodingUTF8), nullptr);
    EXPECT_TRUE(host->built().empty());
}

TEST_F(StringsTest, BuildingTagsAsciiOnlyTextAsAscii)
{
    const struct {
        std::string bytes;
        std::uint32_t encoding;
        std::uint32_t tagged;
    } cases[] = {
        {"plain", kREALEncodingMacRoman, kREALEncodingASCII}, {"plain", kREALEncodingWindowsLatin1, kREALEncodingASCII},
        {"plain", kREALEncodingUnknown, kREALEncodingASCII},  {"plain", kREALEncodingISOLatin1, kREALEncodingISOLatin1},
        {"plain", kREALEncodingUTF8, kREALEncodingUTF8},      {"\x8A", kREALEncodingMacRoman, kREALEncodingMacRoman},
        {"\x80", kREALEncodingUnknown, kREALEncodingUnknown},
    };
    // ASCII-only text in Mac Roman, Windows Latin-1 or no encoding is tagged as ASCII. Latin-1 and
    // UTF-8 keep their tag, and text with a high byte keeps its encoding.
    for (double version : {2016.04, 2011.4}) {
        useHost(version);
        for (const auto& c : cases) {
            REALstring string =
                REALBuildUnicodeString(c.bytes.data(), static_cast<std::int64_t>(c.bytes.size()), c.encoding);
            // Tagging never changes the bytes.
            EXPECT_EQ(host->bytes(string), c.bytes);
            EXPECT_EQ(host->encoding(string), c.tagged) << std::hex << c.encoding;
            host->release(string);
        }
    }
}

TEST_F(StringsTest, BuildingWithoutServices)
{
    // Without REALSetStringEncoding the string is still built but stays untagged.
    newHost(2016.04).removeService("REALSetStringEncoding");
    host->load();
    REALstring untagged = REALBuildUnicodeString("abc", 3, kREALEncodingUTF8);
    EXPECT_EQ(host->encoding(untagged), std::uint32_t{kREALEncodingUnknown});
    host->release(untagged);

    // Without REALBuildString nothing can be built.
    newHost(2016.04).removeService("REALBuildString");
    host->load();
    EXPECT_EQ(REALBuildUnicodeString("abc", 3, kREALEncodingUTF8), nullptr);

    // Without REALConvertString, UTF-16 cannot become UTF-8, so nil is returned and the
    // intermediate string is released.
    newHost(2016.04).removeService("REALConvertString");
    host->load();
    const std::string utf16 = Utf16Bytes({'h', 'i'});
    EXPECT_EQ(REALBuildUnicodeString(utf16.data(), 4, kREALEncodingUTF16), nullptr);
    EXPECT_EQ(host->liveStrings(), 0); // the UTF-16 string was given back
}

TEST_F(StringsTest, Utf16IsBuiltByEncodingOrTaggedAfterwardsOnOldHosts)
{
    const std::string utf16 = Utf16Bytes({'h', 0xE9});
    // 2012.0 builds the bytes as UTF-16, while 2011.9 builds them untagged and tags them
    // afterwards; either way the result is the UTF-8 text.
    for (double version : {2012.0, 2011.9}) {
        useHost(version);
        REALstring string = REALBuildUnicodeStringUTF16(utf16.data(), static_cast<std::int64_t>(utf16.size()));
        EXPECT_EQ(host->bytes(string), "h\xC3\xA9");
        EXPECT_EQ(host->encoding(string), std::uint32_t{kREALEncodingUTF8});
        ASSERT_EQ(host->built().size(), 1u);
        EXPECT_EQ(host->built()[0].bytes, utf16);
        EXPECT_EQ(host->built()[0].encoding, version >= 2012.0 ? kREALEncodingUTF16 : kREALEncodingUnknown);
        host->release(string);
        EXPECT_EQ(host->liveStrings(), 0);
    }
}

TEST_F(StringsTest, Utf32OnOldHostsBecomesUtf16Here)
{
    std::vector<std::uint32_t> astral(200, 0x1F600);
    std::vector<std::uint16_t> astralUnits;
    std::string astralUtf8;
    // 200 astral code points become 400 UTF-16 units as surrogate pairs, more than the fixed
    // buffer holds.
    for (int i = 0; i < 200; ++i) {
        astralUnits.insert(astralUnits.end(), {0xD83D, 0xDE00});
        astralUtf8 += "\xF0\x9F\x98\x80";
    }
    // Lone surrogates are dropped, and code points above 0x10FFFF become U+FFFD while 0xFFFF
    // passes through. A 199-pair case checks the long path as well.
    const struct {
        std::string input;
        std::vector<std::uint16_t> units;
        std::string utf8;
    } cases[] = {
        {Utf32Bytes({0x1F600}), {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {Utf32Bytes({'A', 0xD800, 'B', 0xDFFF}), {'A', 'B'}, "AB"},
        {Utf32Bytes({0x110000, 0xFFFF}), {0xFFFD, 0xFFFF}, "\xEF\xBF\xBD\xEF\xBF\xBF"},
        {Utf32Bytes({'A', 'B'}) + "C", {'A', 'B'}, "AB"}, // a partial last unit is ignored
        {Utf32Bytes(astral), astralUnits, astralUtf8},    // beyond the fixed buffer
        {Utf32Bytes(std::vector<std::uint32_t>(199, 0x1F600)),
         std::vector<std::uint16_t>(astralUnits.begin(), astralUnits.end() - 2), astralUtf8.substr(4)},
    };
    // 2012.9 is still old enough for the UTF-16 step to happen here.
    useHost(2012.9);
    for (const auto& c : cases) {
        REALstring string =
            REALBuildUnicodeString(c.input.data(), static_cast<std::int64_t>(c.input.size()), kREALEncodingUTF32);
        ASSERT_FALSE(host->built().empty());
        // built().back() is the UTF-16 string that was handed to the host.
        EXPECT_EQ(host->built().back().bytes, Utf16Bytes(c.units)) << c.input.size();
        EXPECT_EQ(host->bytes(string), c.utf8);
        host->release(string);
    }
}

TEST_F(StringsTest, Utf32OnNewerHostsIsConvertedByTheHost)
{
    // From 2013.0 the UTF-32 bytes go to the host unchanged and it converts them.
    useHost(2013.0);
    const std::string input = Utf32Bytes({'A', 0x1F600});
    REALstring string =
        REALBuildUnicodeString(input.data(), static_cast<std::int64_t>(input.size()), kREALEncodingUTF32);
    EXPECT_EQ(host->bytes(string), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(host->encoding(string), std::uint32_t{kREALEncodingUTF8});
    ASSERT_EQ(host->built().size(), 1u);
    EXPECT_EQ(host->built()[0].encoding, kREALEncodingUTF32);
    host->release(string);
    EXPECT_EQ(host->liveStrings(), 0);
}

} // namespace
