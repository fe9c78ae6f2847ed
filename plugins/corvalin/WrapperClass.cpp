/*
 * Locates wrapper fields at the object plus the class's instance-data offset, and makes new
 * wrappers whose Handle field takes the handle; a null handle makes none.
 */
#include "WrapperClass.h"

#include "HostServices.h"

namespace corvalin {

std::intptr_t& WrapperClass::field(REALobject object, std::size_t offset) const
{
    auto* data = reinterpret_cast<char*>(object) + ClassDataOffset(*record_);
    return *reinterpret_cast<std::intptr_t*>(data + offset);
}

REALobject WrapperClass::wrap(const void* handle) const
{
    if (handle == nullptr) return nullptr;
    REALobject object = REALnewInstance(name());
    if (object != nullptr) handleField(object) = reinterpret_cast<std::intptr_t>(handle);
    return object;
}

} // namespace corvalin
