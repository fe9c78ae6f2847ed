/*
 * Implements the string services handed to plug-ins and lists them in the table that
 * StringServices returns to Resolver. Each function accepts a null string. Building and converting
 * turn a thrown C++ exception into a raised host exception and return nullptr. GetStringData gives
 * a plug-in the bytes of a string in a chosen encoding. It keeps one reference to the source or
 * converted string in host[0] until DisposeStringData unlocks it and frees any wide copy in
 * host[1].
 */
#include "HostServices.h"

#include "Exceptions.h"
#include "HostString.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

void LockString(REALstring str)
{
    if (str) str->Lock();
}

void UnlockString(REALstring str)
{
    if (str) str->Unlock();
}

REALstring BuildWithEncoding(const void* data, intptr_t length, uint32_t encoding)
{
    // A zero or negative length yields nullptr rather than an empty string.
    if (!data || length <= 0) return nullptr;
    try {
        return HostString::FromBytes({static_cast<const char*>(data), static_cast<std::size_t>(length)}, encoding)
            .Release();
    } catch (...) {
        // The exception goes to the host's raising mechanism instead of propagating out through
        // the plug-in's call.
        HostServices::RaiseCurrentException();
        return nullptr;
    }
}

// Untagged until the plug-in says otherwise.
REALstring Build(const void* data, intptr_t length) { return BuildWithEncoding(data, length, kREALEncodingUnknown); }

void SetEncoding(REALstring str, uint32_t encoding)
{
    if (str) str->SetEncoding(encoding);
}

uint32_t GetEncoding(REALstring str) { return str ? str->Encoding() : static_cast<uint32_t>(kREALEncodingUnknown); }

REALstring ConvertString(REALstring str, uint32_t encoding)
{
    if (!str) return nullptr;
    try {
        std::optional<StringRef> converted = HostString::Convert(str, encoding);
        return converted ? converted->Release() : nullptr;
    } catch (...) {
        HostServices::RaiseCurrentException();
        return nullptr;
    }
}

// host[0] holds the string whose bytes data points at, one reference until disposed; host[1] an
// aligned copy of wide text, when one was made.
RBBoolean GetStringData(REALstring str, uint32_t encoding, REALstringData* out)
{
    if (!out) return 0;
    // Out starts zeroed with data at "", so a null string leaves both host slots zero for
    // DisposeStringData, and so does a failed conversion, which returns 0.
    std::memset(out, 0, sizeof *out);
    out->data = "";
    if (!str) return 1;
    StringRef holder;
    if (str->Encoding() == encoding) {
        // When the encodings match, a new reference to the string itself is taken instead of
        // converting.
        holder = StringRef::Retain(str);
    } else {
        try {
            std::optional<StringRef> converted = HostString::Convert(str, encoding);
            if (!converted) return 0;
            holder = std::move(*converted);
        } catch (...) {
            return 0;
        }
    }
    if (!holder) return 1;
    const auto bytes = holder->Bytes();
    out->data = bytes.data();
    out->length = bytes.size();
    if (encoding == kREALEncodingUTF16 || encoding == kREALEncodingUTF32) {
        // A string's text starts at an odd address; wide text is read in 2- or 4-byte units, so it
        // gets an aligned, zero-terminated copy of its own (host[1], freed on dispose).
        void* aligned = std::calloc(bytes.size() + 4, 1);
        if (!aligned) return 0;
        // The four extra zeroed bytes give the copy a complete terminator for either UTF-16 or
        // UTF-32 units.
        std::memcpy(aligned, bytes.data(), bytes.size());
        out->data = aligned;
        out->host[1] = reinterpret_cast<REALword>(aligned);
    }
    // The reference is released from holder last, so every earlier return still drops it;
    // DisposeStringData unlocks it later.
    out->host[0] = reinterpret_cast<REALword>(holder.Release());
    return 1;
}

void DisposeStringData(REALstringData* data)
{
    if (!data) return;
    UnlockString(reinterpret_cast<REALstring>(data->host[0]));
    std::free(reinterpret_cast<void*>(data->host[1]));
    std::memset(data, 0, sizeof *data);
}

const HostServices::Service kServices[] = {
    HostServices::Row<REALLockStringProc>("REALLockString", &LockString),
    HostServices::Row<REALUnlockStringProc>("REALUnlockString", &UnlockString),
    HostServices::Row<REALBuildStringProc>("REALBuildString", &Build),
    HostServices::Row<REALBuildStringWithEncodingProc>("REALBuildStringWithEncoding", &BuildWithEncoding),
    HostServices::Row<REALSetStringEncodingProc>("REALSetStringEncoding", &SetEncoding),
    HostServices::Row<REALGetStringEncodingProc>("REALGetStringEncoding", &GetEncoding),
    HostServices::Row<REALConvertStringProc>("REALConvertString", &ConvertString),
    HostServices::Row<PluginGetStringDataProc>("PluginGetStringData", &GetStringData),
    HostServices::Row<PluginDisposeStringDataProc>("PluginDisposeStringData", &DisposeStringData),
};

} // namespace

std::span<const HostServices::Service> HostServices::StringServices() { return kServices; }
