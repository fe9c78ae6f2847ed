// The last-error bookkeeping every OpenCL member follows.
//
// A member makes one LastErrors on entry, which sets the library-wide last error (and, for a
// class member, the object's LastError field) to -1 before any argument check; each OpenCL result
// is then stored in both with set(). A missing function therefore leaves -1 behind. OpenCL errors
// are only recorded, never raised.
#pragma once

#include <cstdint>

#include "plugin_abi.h"

namespace corvalin {

class WrapperClass;

// The library-wide last error that OpenCLQXT.LastError reads; 0 until the first member runs.
std::int32_t libraryLastError();

class LastErrors {
public:
    // A module member: the library-wide last error only.
    LastErrors();
    // A member of cls called on self (self may be nil: only the library-wide one is kept then).
    LastErrors(const WrapperClass& cls, REALobject self);

    void set(std::int32_t code);

private:
    std::intptr_t* objectField_ = nullptr;
};

} // namespace corvalin
