/*
 * Reads string or object elements out of host arrays. One template checks the index against the
 * host's upper bound, then either reads the element word from the array's storage on older hosts
 * or calls the host's direct-read service on newer ones.
 */
#include "ArrayReaders.h"

#include "Exceptions.h"
#include "HostService.h"
#include "HostServices.h"
#include "HostVersion.h"

namespace {

template <class Element, class Array, class DirectRead>
Element ReadElement(Array array, std::intptr_t index, void (*lock)(Element), DirectRead directRead)
{
    if (array == nullptr) return nullptr;
    const std::intptr_t upperBound = REALGetArrayUBound(array);
    // With an upper bound of 4, index 5 raises with count 5, so the message gives the range 0 to
    // 4.
    if (index < 0 || index > upperBound) {
        RaiseOutOfBoundsException(index, IndexBounds{static_cast<std::int64_t>(upperBound) + 1});
        return nullptr;
    }
    // Hosts before 2016.0 let plug-ins read the element storage (one reference per element).
    if (HostVersion() < 2016.0) {
        const auto* words = reinterpret_cast<const REALword*>(array);
        if (const auto* storage = reinterpret_cast<const REALword*>(words[kArrayWordStorage])) {
            auto element = reinterpret_cast<Element>(storage[index]);
            // Locked here so the caller owns one reference.
            lock(element);
            return element;
        }
    }
    return directRead != nullptr ? directRead(array, index) : nullptr;
}

} // namespace

REALstring REALGetArrayString(REALstringArray array, std::intptr_t index)
{
    return ReadElement<REALstring>(array, index, &REALLockString, HostService<HostServiceId::ReadStringArray>());
}

REALobject REALGetArrayObject(REALobjectArray array, std::intptr_t index)
{
    return ReadElement<REALobject>(array, index, &REALLockObject, HostService<HostServiceId::ReadObjectArray>());
}
