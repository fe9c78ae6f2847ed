/*
 * Wraps each host service in a plain function that looks the service up through HostService and
 * calls it only when the host has it and the handle argument is not nil; otherwise it returns nil,
 * 0, false or the unknown encoding. Array inserts take two steps: a service gives the array's
 * insert procedure, which then stores the value as one word.
 */
#include "HostServices.h"

#include "HostService.h"

using enum HostServiceId;

namespace {

// Asks the per-type service for the array's insert procedure, falling back to the generic one;
// returns false for a nil array, when neither service exists, or when the array has no procedure.
template <HostServiceId insertProcService>
bool InsertArrayValue(REALarray array, std::intptr_t index, REALword value)
{
    if (array == nullptr) return false;
    PluginArrayInsertProcProc getInsert = HostService<insertProcService>();
    if (getInsert == nullptr) getInsert = HostService<AnyArrayInsertProc>();
    const REALArrayInsertProc insert = getInsert != nullptr ? getInsert(array) : nullptr;
    if (insert == nullptr) return false;
    insert(array, index, value);
    return true;
}

// A service taking one handle, called when both are there.
template <HostServiceId id, class Handle>
void CallWithHandle(Handle handle)
{
    // The lookup comes first, so a nil handle still resolves and caches the service.
    if (auto service = HostService<id>(); service != nullptr && handle != nullptr) service(handle);
}

} // namespace

void REALLockObject(REALobject object) { CallWithHandle<LockObject>(object); }

void REALUnlockObject(REALobject object) { CallWithHandle<UnlockObject>(object); }

void REALLockString(REALstring string) { CallWithHandle<LockString>(string); }

void REALUnlockString(REALstring string) { CallWithHandle<UnlockString>(string); }

REALobject REALnewInstance(const char* className)
{
    auto service = HostService<NewInstance>();
    // A nil class name never reaches the host.
    return service != nullptr && className != nullptr ? service(className) : nullptr;
}

void* REALGetEventInstance(REALobject object, REALword eventId)
{
    auto service = HostService<GetEventInstance>();
    // A nil object yields nil before the host is asked; eventId is passed on as given.
    return service != nullptr && object != nullptr ? service(object, eventId) : nullptr;
}

void REALRaiseException(REALobject exception) { CallWithHandle<RaiseException>(exception); }

bool REALSetPropValueString(REALobject object, const char* property, REALstring value)
{
    auto service = HostService<SetPropValueString>();
    // Any nonzero host result counts as success.
    return service != nullptr && object != nullptr && service(object, property, value) != 0;
}

bool REALSetPropValueInteger(REALobject object, const char* property, std::intptr_t value)
{
    if (object == nullptr) return false;
    // The pointer-sized service is tried first; the 32-bit one keeps only the low 32 bits, so
    // 4294967301 arrives as 5.
    if (auto service = HostService<SetPropValueInteger>()) return service(object, property, value) != 0;
    if (auto service = HostService<SetPropValueInt>())
        return service(object, property, static_cast<std::int32_t>(value)) != 0;
    // With neither service, nothing is set.
    return false;
}

REALstring REALBuildString(const void* data, std::intptr_t byteLength)
{
    auto service = HostService<BuildString>();
    return service != nullptr ? service(data, byteLength) : nullptr;
}

REALstring REALBuildStringWithEncoding(const void* data, std::intptr_t byteLength, std::uint32_t encoding)
{
    auto service = HostService<BuildStringWithEncoding>();
    return service != nullptr ? service(data, byteLength, encoding) : nullptr;
}

std::uint32_t REALGetStringEncoding(REALstring string)
{
    auto service = HostService<GetStringEncoding>();
    // A nil string reports kREALEncodingUnknown without calling the host.
    return service != nullptr && string != nullptr ? service(string) : std::uint32_t{kREALEncodingUnknown};
}

void REALSetStringEncoding(REALstring string, std::uint32_t encoding)
{
    if (auto service = HostService<SetStringEncoding>(); service != nullptr && string != nullptr)
        service(string, encoding);
}

REALstring REALConvertString(REALstring string, std::uint32_t encoding)
{
    auto service = HostService<ConvertString>();
    return service != nullptr && string != nullptr ? service(string, encoding) : nullptr;
}

bool REALGetStringData(REALstring string, std::uint32_t encoding, REALstringData* out)
{
    auto service = HostService<GetStringData>();
    // True only when the host filled out; only then does the record need REALDisposeStringData.
    return service != nullptr && string != nullptr && service(string, encoding, out) != 0;
}

void REALDisposeStringData(REALstringData* data) { CallWithHandle<DisposeStringData>(data); }

std::intptr_t REALGetArrayUBound(REALarray array)
{
    // -1 for nil, so no index from 0 up is within bounds.
    if (array == nullptr) return -1;
    auto service = HostService<UBound>();
    // Without the service 0 is returned, which lets index 0 pass bounds checks such as
    // ReadElement's.
    return service != nullptr ? service(array) : 0;
}

REALarray REALCreateArray(std::int32_t elementType, std::intptr_t upperBound)
{
    auto service = HostService<CreateArray>();
    // An upperBound of 2 asks for three elements.
    return service != nullptr ? service(elementType, upperBound) : nullptr;
}

bool REALInsertArrayValueObject(REALarray array, std::intptr_t index, REALobject value)
{
    // Objects and strings travel as their handle's bits in one word.
    return InsertArrayValue<ObjectArrayInsertProc>(array, index, reinterpret_cast<REALword>(value));
}

bool REALInsertArrayValueString(REALarray array, std::intptr_t index, REALstring value)
{
    return InsertArrayValue<StringArrayInsertProc>(array, index, reinterpret_cast<REALword>(value));
}

bool REALInsertArrayValueInteger(REALarray array, std::intptr_t index, std::intptr_t value)
{
    return InsertArrayValue<IntegerArrayInsertProc>(array, index, static_cast<REALword>(value));
}

bool REALInsertArrayValueUInt64(REALarray array, std::intptr_t index, std::uint64_t value)
{
    // Builds only where a word holds at least 64 bits, so no value is cut.
    static_assert(sizeof(REALword) >= sizeof(std::uint64_t), "a UInt64 element travels in one word");
    return InsertArrayValue<UInt64ArrayInsertProc>(array, index, static_cast<REALword>(value));
}

void* REALMemoryBlockGetPtr(REALmemoryBlock block)
{
    auto service = HostService<MemoryBlockGetPtr>();
    return service != nullptr && block != nullptr ? service(block) : nullptr;
}

std::intptr_t REALMemoryBlockGetSize(REALmemoryBlock block)
{
    auto service = HostService<MemoryBlockGetSize>();
    return service != nullptr && block != nullptr ? service(block) : 0;
}

REALmemoryBlock REALPtrToMemoryBlock(void* ptr)
{
    auto service = HostService<PtrToMemoryBlock>();
    // ptr is passed on as given, nil included.
    return service != nullptr ? service(ptr) : nullptr;
}

void REALLockPictureDescriptionWithNativeType(REALpicture picture, REALpictureDescription* description)
{
    *description = {};
    if (auto service = HostService<LockPictureDescription>(); service != nullptr && picture != nullptr)
        service(picture, description);
}

void REALUnlockPictureDescription(REALpicture picture)
{
    if (auto service = HostService<UnlockPictureDescription>(); service != nullptr && picture != nullptr)
        service(picture);
}

void REALPictureClearCache(REALpicture picture)
{
    if (auto service = HostService<PictureClearCache>(); service != nullptr && picture != nullptr) service(picture);
}

void REALMessageBox(REALstring message)
{
    // Unlike most wrappers here, this one passes a nil message on to the host.
    if (auto service = HostService<MsgBox>()) service(message);
}
