/*
 * Gives a lazily produced UTF-8 view of a host string and its length. Depending on the host
 * version, the view is the string's own bytes, host-converted data or a converted string. A
 * private NUL-terminated copy is used when bytes are not terminated. The constructor locks the
 * source and may swap in a Mac Roman rebuild. The destructor releases what each path acquired.
 */
#include "rbText.h"

#include <cstdlib>
#include <cstring>

#include "HostService.h"
#include "HostServices.h"
#include "HostStringRecord.h"
#include "HostVersion.h"
#include "UnicodeString.h"

namespace {

// Texts whose length plus a few bytes of slack no longer fits the host's 31-bit sizes.
constexpr REALword kMaxTextLength = 0x7FFFFFFE - 3;

bool IsByteCompatible(std::uint32_t encoding)
{
    switch (encoding) {
    case kREALEncodingMacRoman:
    case kREALEncodingISOLatin1:
    case kREALEncodingWindowsLatin1:
    case kREALEncodingASCII:
    case kREALEncodingUTF8: return true;
    default: return false;
    }
}

} // namespace

rbText::rbText(REALstring string)
{
    if (string == nullptr) return;
    // Whether the host has a lock service decides whether the source is unlocked later.
    sourceHeld_ = HostService<HostServiceId::LockString>() != nullptr;
    REALLockString(string);
    source_ = string;

    // A host that cannot tell the encoding is taken to hold byte-compatible text.
    const auto getEncoding = HostService<HostServiceId::GetStringEncoding>();
    const std::uint32_t encoding = getEncoding != nullptr ? getEncoding(string) : std::uint32_t{kREALEncodingASCII};
    const HostStringBytes bytes = ReadHostString(string);
    // Text in a known encoding that is not byte-compatible is left for ConvertUTF8 to convert.
    if (!IsByteCompatible(encoding) && encoding != kREALEncodingUnknown) return;
    if (IsAllAscii(bytes.text, bytes.length)) {
        // ASCII bytes are already UTF-8; setting length_ here means GetUTF8 will not convert
        // again.
        ViewBytesOf(string);
        EnsureTerminated();
        return;
    }
    // Known byte-compatible text with non-ASCII bytes, such as Latin 1, is also left for
    // ConvertUTF8.
    if (encoding != kREALEncodingUnknown) return;

    // Bytes of no known encoding are read as Mac Roman text.
    if (bytes.length > kMaxTextLength) {
        failed_ = true;
        return;
    }
    REALstring macRoman =
        REALBuildUnicodeString(bytes.text, static_cast<std::int64_t>(bytes.length), kREALEncodingMacRoman);
    // On failure the source stays held; failed_ is set, but a later GetUTF8 still converts the
    // source.
    if (macRoman == nullptr) {
        failed_ = true;
        return;
    }
    // The built string's own reference is the one held from now on.
    if (sourceHeld_) REALUnlockString(source_);
    source_ = macRoman;
    sourceHeld_ = true;
}

rbText::~rbText()
{
    if (sourceHeld_) REALUnlockString(source_);
    REALUnlockString(converted_);
    if (stringDataHeld_) REALDisposeStringData(&stringData_);
    std::free(copy_);
}

const char* rbText::GetUTF8()
{
    // A negative length_ means no view has been made yet.
    if (length_ < 0) ConvertUTF8();
    return view_;
}

std::intptr_t rbText::Length()
{
    GetUTF8();
    return length_;
}

bool rbText::HasNul()
{
    const char* text = GetUTF8();
    // Looks only within length_ bytes, so the terminator at length_ is not counted.
    return std::memchr(text, '\0', static_cast<std::size_t>(length_)) != nullptr;
}

void rbText::ConvertUTF8()
{
    // Defaults, so that every early return leaves an empty view of length 0 rather than a negative
    // length.
    view_ = "";
    length_ = 0;
    if (source_ == nullptr) return;

    const double hostVersion = HostVersion();
    const std::uint32_t recordEncoding = ReadHostString(source_).encoding;
    // Before 2015.03, a record already in ASCII or UTF-8 is viewed directly, without asking the
    // host.
    if (hostVersion < 2015.03 && (recordEncoding == kREALEncodingASCII || recordEncoding == kREALEncodingUTF8)) {
        ViewBytesOf(source_);
        EnsureTerminated();
    } else if (hostVersion >= 2012.0) {
        if (!REALGetStringData(source_, kREALEncodingUTF8, &stringData_)) {
            failed_ = true;
            return;
        }
        stringDataHeld_ = true;
        // Null data leaves the empty view, while the data stays held for the destructor to
        // dispose.
        if (stringData_.data == nullptr) return;
        view_ = static_cast<const char*>(stringData_.data);
        length_ = static_cast<std::intptr_t>(stringData_.length);
        // Nothing says the host's converted bytes are followed by a NUL: never read past them.
        ViewPrivateCopy();
    } else {
        converted_ = REALConvertString(source_, kREALEncodingUTF8);
        if (converted_ == nullptr) {
            failed_ = true;
            return;
        }
        ViewBytesOf(converted_);
        EnsureTerminated();
    }
}

void rbText::ViewBytesOf(REALstring string)
{
    const HostStringBytes bytes = ReadHostString(string);
    if (bytes.text == nullptr) {
        view_ = "";
        length_ = 0;
        return;
    }
    view_ = bytes.text;
    length_ = static_cast<std::intptr_t>(bytes.length);
}

void rbText::EnsureTerminated()
{
    // Reads the byte just past the text and copies only when it is not NUL.
    if (view_[length_] != '\0') ViewPrivateCopy();
}

void rbText::ViewPrivateCopy()
{
    // Four spare zero bytes end the copy; lengths above kMaxTextLength are not allocated.
    char* copy = static_cast<REALword>(length_) <= kMaxTextLength
                     ? static_cast<char*>(std::calloc(static_cast<std::size_t>(length_) + 4, 1))
                     : nullptr;
    // A failed allocation empties the view but does not set failed_.
    if (copy == nullptr) {
        view_ = "";
        length_ = 0;
        return;
    }
    std::memcpy(copy, view_, static_cast<std::size_t>(length_));
    // The earlier copy is freed only after the new one is filled, since view_ may point into it.
    std::free(copy_);
    copy_ = copy;
    view_ = copy;
}
