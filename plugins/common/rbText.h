// A host string's text as NUL-terminated UTF-8, for the length of one native call.
//
// Make one at a member's entry, ask GetUTF8 when the text is needed, and let it go before the
// member returns: it holds the string (and anything converted from it) until then.
#pragma once

#include <cstdint>

#include "plugin_abi.h"

class rbText {
public:
    explicit rbText(REALstring string);
    ~rbText();
    rbText(const rbText&) = delete;
    rbText& operator=(const rbText&) = delete;

    // Valid until this rbText is destroyed; "" for a nil string or a failed conversion.
    const char* GetUTF8();
    // Bytes in GetUTF8()'s text, without the NUL.
    std::intptr_t Length();
    // Whether the text holds a NUL before its end, so that a C function would see less of it.
    bool HasNul();
    // A conversion failed: the text is "" (or the bytes the host string held).
    bool Failed() const { return failed_; }

private:
    void ConvertUTF8();
    void ViewBytesOf(REALstring string);
    void EnsureTerminated();
    void ViewPrivateCopy();

    REALstring source_ = nullptr;
    bool sourceHeld_ = false;
    REALstring converted_ = nullptr;
    REALstringData stringData_{};
    bool stringDataHeld_ = false;
    char* copy_ = nullptr;
    const char* view_ = "";
    std::intptr_t length_ = -1; // -1 until the view is known
    bool failed_ = false;
};
