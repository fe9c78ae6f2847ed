/*
 * Checks the host string record as plug-ins read it, meaning its reference count, length, encoding
 * and buffer words. Also covers the string services around it: building, locking, encoding tags,
 * conversion through iconv, and lending data with PluginGetStringData. Strings are held by
 * StringRef, and Adopt takes the reference a service returns, so reference-count expectations
 * start at 1. Empty text is the nil string throughout. Text that the target encoding cannot hold
 * gives nil, a throw, or a refused call, never changed bytes.
 */
#include "ServiceLookup.h"
#include "runtime/Exceptions.h"
#include "runtime/HostString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace std::string_literals;

namespace {

std::string BufferText(REALstring s)
{
    // The buffer word points one byte before the text: the text starts at buffer + 1 and runs for
    // the length word's count of bytes.
    const char* buffer = reinterpret_cast<const char*>(s->words[kStringWordBuffer]);
    return {buffer + 1, s->words[kStringWordLength]};
}

TEST(HostString, BinaryBytesSurviveAndTheRecordWordsAreAsPluginsReadThem)
{
    // The s suffix keeps the embedded and trailing zero bytes, so the length is 6, not 1.
    const std::string bytes = "a\0b\xff\x80\0"s;
    auto build = Service<REALBuildStringWithEncodingProc>("REALBuildStringWithEncoding");
    StringRef s = StringRef::Adopt(build(bytes.data(), static_cast<intptr_t>(bytes.size()), kREALEncodingUnknown));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->words[kStringWordRefCount], 1u);
    EXPECT_EQ(s->words[kStringWordLength], bytes.size());
    EXPECT_EQ(s->words[kStringWordEncoding], static_cast<REALword>(kREALEncodingUnknown));
    EXPECT_EQ(BufferText(s.Get()), bytes);
    // A zero byte follows the text, past its stated length.
    EXPECT_EQ(reinterpret_cast<const char*>(s->words[kStringWordBuffer])[1 + bytes.size()], '\0');
    EXPECT_EQ(HostString::ToUTF8(s), bytes); // unknown encoding: the bytes as they are

    auto lock = Service<REALLockStringProc>("REALLockString");
    auto unlock = Service<REALUnlockStringProc>("REALUnlockString");
    lock(s.Get());
    // Lock and unlock move the count word by exactly one each.
    EXPECT_EQ(s->words[kStringWordRefCount], 2u);
    unlock(s.Get());
    EXPECT_EQ(s->words[kStringWordRefCount], 1u);
}

TEST(HostString, EmptyTextIsTheNilString)
{
    // An empty source, a zero length or a nil pointer all give nil instead of a zero-length
    // string.
    EXPECT_FALSE(HostString::FromUTF8(""));
    EXPECT_EQ(HostString::ToUTF8(nullptr), "");
    EXPECT_EQ(Service<REALBuildStringProc>("REALBuildString")("x", 0), nullptr);
    EXPECT_EQ(Service<REALBuildStringProc>("REALBuildString")(nullptr, 3), nullptr);
}

TEST(HostString, BuildStringIsUntaggedUntilTheEncodingIsSet)
{
    StringRef s = StringRef::Adopt(Service<REALBuildStringProc>("REALBuildString")("abc", 3));
    auto getEncoding = Service<REALGetStringEncodingProc>("REALGetStringEncoding");
    // REALBuildString leaves the encoding as unknown; only REALSetStringEncoding tags it.
    EXPECT_EQ(getEncoding(s.Get()), static_cast<uint32_t>(kREALEncodingUnknown));
    Service<REALSetStringEncodingProc>("REALSetStringEncoding")(s.Get(), kREALEncodingASCII);
    EXPECT_EQ(getEncoding(s.Get()), static_cast<uint32_t>(kREALEncodingASCII));
}

struct ConversionCase {
    const char* name;
    std::string utf8;
    uint32_t encoding;
    std::string expected; // empty: cannot be represented
};

// Reinterprets host-order code units as raw bytes, two per unit. The emoji is a surrogate pair, so
// u"Aé😀" gives 4 units, or 8 bytes.
std::string UTF16(std::u16string_view units) { return {reinterpret_cast<const char*>(units.data()), units.size() * 2}; }

// Four bytes per unit, so U"Aé😀" gives 3 units, or 12 bytes.
std::string UTF32(std::u32string_view units) { return {reinterpret_cast<const char*>(units.data()), units.size() * 4}; }

TEST(HostString, ConvertsBetweenEncodingsThroughIconv)
{
    // Expected results are written as byte strings in the target encoding, and an empty one marks
    // text that encoding cannot hold.
    const ConversionCase cases[] = {
        {"Mac Roman", "Grüße é", kREALEncodingMacRoman,
         "Gr\x9f\xa7"
         "e \x8e"},
        {"Latin 1", "Grüße é", kREALEncodingISOLatin1,
         "Gr\xfc\xdf"
         "e \xe9"},
        {"Windows Latin 1 euro", "5 €", kREALEncodingWindowsLatin1, "5 \x80"},
        {"Latin 1 has no euro", "5 €", kREALEncodingISOLatin1, ""},
        {"ASCII", "plain", kREALEncodingASCII, "plain"},
        {"ASCII has no umlaut", "ü", kREALEncodingASCII, ""},
        {"UTF-16 host order", "Aé😀", kREALEncodingUTF16, UTF16(u"Aé😀")},
        {"UTF-32 host order", "Aé😀", kREALEncodingUTF32, UTF32(U"Aé😀")},
        {"unknown keeps bytes", "Aé", kREALEncodingUnknown, "Aé"},
    };
    auto convert = Service<REALConvertStringProc>("REALConvertString");
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        StringRef source = HostString::FromUTF8(c.utf8);
        // The conversion returns a new string with its own reference, hence the Adopt.
        StringRef converted = StringRef::Adopt(convert(source.Get(), c.encoding));
        if (c.expected.empty()) {
            // Unrepresentable text gives nil rather than a partly converted string.
            EXPECT_FALSE(converted);
            continue;
        }
        ASSERT_TRUE(converted);
        EXPECT_EQ(std::string(converted->Bytes()), c.expected);
        // The result is tagged with the target encoding.
        EXPECT_EQ(converted->Encoding(), c.encoding);
        EXPECT_EQ(converted->words[kStringWordRefCount], 1u);
        if (c.encoding != kREALEncodingUnknown) {
            EXPECT_EQ(HostString::ToUTF8(converted), c.utf8);
        }
    }
}

TEST(HostString, TextThatIsNotValidInItsEncodingDoesNotConvert)
{
    // Three bytes cannot be whole UTF-16 units.
    StringRef broken = HostString::FromBytes("\xff\xfe\x00"s, kREALEncodingUTF16); // odd length
    // Decoding invalid text throws instead of returning a partial result.
    EXPECT_THROW(HostString::ToUTF8(broken), RuntimeException);
    // An encoding value that has no conversion gives nullopt rather than throwing.
    EXPECT_EQ(HostString::ConvertBytes("abc", 0x1234, kREALEncodingUTF8), std::nullopt);
}

TEST(HostString, GetStringDataLendsTerminatedTextUntilDisposed)
{
    auto get = Service<PluginGetStringDataProc>("PluginGetStringData");
    auto dispose = Service<PluginDisposeStringDataProc>("PluginDisposeStringData");
    StringRef s = HostString::FromUTF8("Zoë");

    REALstringData same{};
    // Returns 1 on success. The UTF-8 text is 4 bytes long, because ë takes two.
    ASSERT_EQ(get(s.Get(), kREALEncodingUTF8, &same), 1);
    EXPECT_EQ(std::string(static_cast<const char*>(same.data), same.length), "Zoë");
    EXPECT_EQ(static_cast<const char*>(same.data)[same.length], '\0');
    EXPECT_EQ(s->words[kStringWordRefCount], 2u); // lent, not copied
    dispose(&same);
    EXPECT_EQ(s->words[kStringWordRefCount], 1u);

    REALstringData wide{};
    ASSERT_EQ(get(s.Get(), kREALEncodingUTF32, &wide), 1);
    // The length is in bytes without the terminator: 3 code points × 4 bytes = 12.
    EXPECT_EQ(wide.length, 12u);
    // The data is aligned so that it can be read as char32_t.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.data) % alignof(char32_t), 0u);
    EXPECT_EQ(std::u32string(static_cast<const char32_t*>(wide.data)), U"Zoë"); // zero terminated
    dispose(&wide);
    // Dispose clears the data pointer in the record.
    EXPECT_EQ(wide.data, nullptr);

    REALstringData none{};
    // A nil string succeeds and gives empty, terminated text, which is still disposed like any
    // other.
    EXPECT_EQ(get(nullptr, kREALEncodingUTF8, &none), 1);
    EXPECT_EQ(none.length, 0u);
    EXPECT_STREQ(static_cast<const char*>(none.data), "");
    dispose(&none);

    REALstringData refused{};
    // The euro sign has no ASCII form, so the call returns 0. The temporary string lives until the
    // end of this full expression.
    EXPECT_EQ(get(HostString::FromUTF8("€").Get(), kREALEncodingASCII, &refused), 0);
}

} // namespace
