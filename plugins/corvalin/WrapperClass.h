// What Corvalin knows about one of its OpenCL wrapper classes: its name, its registered class
// record, and where its plain data fields lie.
//
// Instance data. Every field is a plain data field the host reads and writes directly, and every
// one is registered as "Integer", the framework's pointer-sized integer, so each field takes one
// pointer-sized slot: OpenCL handles are pointers here. The usual layout is
//     offset 0  LastError   (an OpenCL result code, stored as Integer)
//     offset 8  Handle      (the OpenCL handle, 0 when the wrapper holds none)
// The host places the instance data at an offset it writes into word 4 of the class record at
// registration; a field lives at object + that offset + the field's offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Records.h"
#include "plugin_abi.h"

namespace corvalin {

struct WrapperFields {
    std::size_t lastError;
    std::size_t handle;
};

inline constexpr WrapperFields kStandardFields = {0, sizeof(std::intptr_t)};
inline constexpr REALword kStandardDataSize = 2 * sizeof(std::intptr_t);

class WrapperClass {
public:
    constexpr explicit WrapperClass(const ClassRecord* record, WrapperFields fields = kStandardFields)
        : record_(record), fields_(fields)
    {
    }

    const char* name() const { return reinterpret_cast<const char*>(record_->words[kClassWordName]); }

    std::intptr_t& field(REALobject object, std::size_t offset) const;
    std::intptr_t& lastError(REALobject object) const { return field(object, fields_.lastError); }
    std::intptr_t& handleField(REALobject object) const { return field(object, fields_.handle); }

    // The handle of object, 0 for a nil object.
    template <class Handle>
    Handle handle(REALobject object) const
    {
        return object == nullptr ? Handle{} : reinterpret_cast<Handle>(handleField(object));
    }

    void setHandle(REALobject object, const void* handle) const
    {
        handleField(object) = reinterpret_cast<std::intptr_t>(handle);
    }

    // A new wrapper around handle, one reference for the caller; nil for a zero handle or when the
    // host cannot make one. It takes no OpenCL reference: platform and device ids are not
    // reference counted, and a counted handle must be retained for the wrapper by the caller.
    REALobject wrap(const void* handle) const;

private:
    const ClassRecord* record_;
    WrapperFields fields_;
};

} // namespace corvalin
