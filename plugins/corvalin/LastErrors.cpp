#include "LastErrors.h"

#include "WrapperClass.h"

namespace corvalin {
namespace {

// Shared by the module and every wrapper; all members run on the host's main thread.
std::int32_t gLastError = 0;

} // namespace

std::int32_t libraryLastError() { return gLastError; }

LastErrors::LastErrors() { set(-1); }

LastErrors::LastErrors(const WrapperClass& cls, REALobject self)
    : objectField_(self != nullptr ? &cls.lastError(self) : nullptr)
{
    set(-1);
}

void LastErrors::set(std::int32_t code)
{
    gLastError = code;
    if (objectField_ != nullptr) *objectField_ = code;
}

} // namespace corvalin
