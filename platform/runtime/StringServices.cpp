#include "HostServices.h"

#include "Exceptions.h"
#include "HostString.h"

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
    if (!data || length <= 0) return nullptr;
    try {
        return HostString::FromBytes({static_cast<const char*>(data), static_cast<std::size_t>(length)}, encoding)
            .Release();
    } catch (...) {
        HostServices::RaiseCurrentException();
        return nullptr;
    }
}

// Untagged until the plug-in says otherwise.
REALstring Build(const void* data, intptr_t length)
{
    return BuildWithEncoding(data, length, kREALEncodingUnknown);
}

void SetEncoding(REALstring str, uint32_t encoding)
{
    if (str) str->SetEncoding(encoding);
}

uint32_t GetEncoding(REALstring str)
{
    return str ? str->Encoding() : static_cast<uint32_t>(kREALEncodingUnknown);
}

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

// host[0] holds the string whose bytes data points at, one reference until disposed.
RBBoolean GetStringData(REALstring str, uint32_t encoding, REALstringData* out)
{
    if (!out) return 0;
    std::memset(out, 0, sizeof *out);
    out->data = "";
    if (!str) return 1;
    StringRef holder;
    if (str->Encoding() == encoding) {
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
    out->data = holder->Bytes().data();
    out->length = holder->Bytes().size();
    out->host[0] = reinterpret_cast<REALword>(holder.Release());
    return 1;
}

void DisposeStringData(REALstringData* data)
{
    if (!data) return;
    UnlockString(reinterpret_cast<REALstring>(data->host[0]));
    std::memset(data, 0, sizeof *data);
}

template <class F>
void* Fn(F* f)
{
    return reinterpret_cast<void*>(f);
}

const HostServices::Service kServices[] = {
    {"REALLockString", Fn(&LockString)},
    {"REALUnlockString", Fn(&UnlockString)},
    {"REALBuildString", Fn(&Build)},
    {"REALBuildStringWithEncoding", Fn(&BuildWithEncoding)},
    {"REALSetStringEncoding", Fn(&SetEncoding)},
    {"REALGetStringEncoding", Fn(&GetEncoding)},
    {"REALConvertString", Fn(&ConvertString)},
    {"PluginGetStringData", Fn(&GetStringData)},
    {"PluginDisposeStringData", Fn(&DisposeStringData)},
};

static_assert(std::is_same_v<decltype(&LockString), REALLockStringProc>);
static_assert(std::is_same_v<decltype(&UnlockString), REALUnlockStringProc>);
static_assert(std::is_same_v<decltype(&Build), REALBuildStringProc>);
static_assert(std::is_same_v<decltype(&BuildWithEncoding), REALBuildStringWithEncodingProc>);
static_assert(std::is_same_v<decltype(&SetEncoding), REALSetStringEncodingProc>);
static_assert(std::is_same_v<decltype(&GetEncoding), REALGetStringEncodingProc>);
static_assert(std::is_same_v<decltype(&ConvertString), REALConvertStringProc>);
static_assert(std::is_same_v<decltype(&GetStringData), PluginGetStringDataProc>);
static_assert(std::is_same_v<decltype(&DisposeStringData), PluginDisposeStringDataProc>);

} // namespace

std::span<const HostServices::Service> HostServices::StringServices()
{
    return kServices;
}
