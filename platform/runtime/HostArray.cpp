/*
 * Implements a reference-counted array that stores its elements one per word in a vector. The
 * vector is mirrored into the words_ header, which holds the reference count, the element type,
 * the element count and the storage pointer. Create and New start the count at one; Lock and
 * Unlock change it atomically, and the Unlock that brings it to zero deletes the array. String and
 * object arrays hold one reference for each non-nil element, taken on insertion and given up in
 * the destructor. Sync runs after each change to storage_ so the header matches the vector.
 */
#include "HostArray.h"

#include "Exceptions.h"

#include <atomic>
#include <new>
#include <string>

static_assert(sizeof(REALword) >= sizeof(uint64_t), "UInt64 elements are stored one per word");

namespace {

bool KnownType(int32_t type)
{
    switch (type) {
    case kREALArrayInt32:
    case kREALArrayInteger:
    case kREALArrayString:
    case kREALArrayObject:
    case kREALArrayUInt64: return true;
    default: return false;
    }
}

[[noreturn]] void ThrowIndex(intptr_t index, intptr_t last)
{
    throw OutOfBoundsException("Array index " + std::to_string(index) + " outside 0 to " + std::to_string(last));
}

} // namespace

HostArray* HostArray::Create(int32_t elementType, intptr_t upperBound)
{
    // Unknown element types and an upper bound below -1 fail. An upper bound of -1 gives an empty
    // array, and an upper bound of 4 gives five zero elements.
    if (!KnownType(elementType) || upperBound < -1) return nullptr;
    auto* array = new (std::nothrow) HostArray();
    if (!array) return nullptr;
    try {
        array->storage_.assign(static_cast<std::size_t>(upperBound + 1), 0);
    } catch (const std::bad_alloc&) {
        delete array;
        return nullptr;
    }
    // The caller receives this first reference.
    array->words_[0] = 1;
    array->words_[kArrayWordElementType] = static_cast<REALword>(elementType);
    array->Sync();
    return array;
}

Ref<HostArray> HostArray::New(int32_t elementType, intptr_t upperBound)
{
    HostArray* array = Create(elementType, upperBound);
    if (!array) throw OutOfMemoryException("Cannot create an array of type " + std::to_string(elementType));
    return Ref<HostArray>::Adopt(array);
}

HostArray::~HostArray()
{
    if (!HoldsReferences()) return;
    for (REALword w : storage_) {
        if (!w) continue;
        if (ElementType() == kREALArrayString) reinterpret_cast<REALstring>(w)->Unlock();
        else reinterpret_cast<REALobject>(w)->Unlock();
    }
}

void HostArray::Lock() noexcept { std::atomic_ref<REALword>(words_[0]).fetch_add(1, std::memory_order_relaxed); }

void HostArray::Unlock() noexcept
{
    // acq_rel ensures that the thread doing the delete sees every other thread's writes made
    // before the count reached zero.
    if (std::atomic_ref<REALword>(words_[0]).fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool HostArray::HoldsReferences() const noexcept
{
    return ElementType() == kREALArrayString || ElementType() == kREALArrayObject;
}

void HostArray::Sync() noexcept
{
    words_[kArrayWordCount] = storage_.size();
    // An empty vector publishes a null storage pointer instead of data().
    words_[kArrayWordStorage] = storage_.empty() ? 0 : reinterpret_cast<REALword>(storage_.data());
}

bool HostArray::TryInsert(intptr_t index, REALword value) noexcept
{
    // index may equal Count(), which appends the value.
    if (index < 0 || index > Count()) return false;
    // Int32 values are truncated to 32 bits and sign-extended to a full word, so 0xFFFFFFFF is
    // stored as -1.
    if (ElementType() == kREALArrayInt32)
        value = static_cast<REALword>(static_cast<intptr_t>(static_cast<int32_t>(value)));
    try {
        storage_.insert(storage_.begin() + index, value);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The reference is taken only after the insert has succeeded, so a failed insert leaves the
    // reference counts unchanged.
    if (value && ElementType() == kREALArrayString) reinterpret_cast<REALstring>(value)->Lock();
    if (value && ElementType() == kREALArrayObject) reinterpret_cast<REALobject>(value)->Lock();
    Sync();
    return true;
}

void HostArray::Insert(intptr_t index, REALword value)
{
    if (index < 0 || index > Count()) ThrowIndex(index, Count());
    if (!TryInsert(index, value)) throw OutOfMemoryException("Cannot grow the array");
}

REALword HostArray::At(intptr_t index) const
{
    // The message reports UBound() as the last valid index, while Insert reports Count() because
    // inserting there appends.
    if (index < 0 || index >= Count()) ThrowIndex(index, UBound());
    return storage_[static_cast<std::size_t>(index)];
}

Ref<Object> HostArray::ObjectAt(intptr_t index) const
{
    if (ElementType() != kREALArrayObject) throw IllegalCastException("Not an object array");
    // Retain gives the caller its own reference, separate from the one the array keeps.
    return Ref<Object>::Retain(reinterpret_cast<REALobject>(At(index)));
}

StringRef HostArray::StringAt(intptr_t index) const
{
    if (ElementType() != kREALArrayString) throw IllegalCastException("Not a string array");
    return StringRef::Retain(reinterpret_cast<REALstring>(At(index)));
}

int64_t HostArray::IntegerAt(intptr_t index) const
{
    if (ElementType() != kREALArrayInt32 && ElementType() != kREALArrayInteger)
        throw IllegalCastException("Not an integer array");
    return static_cast<intptr_t>(At(index));
}

uint64_t HostArray::UInt64At(intptr_t index) const
{
    if (ElementType() != kREALArrayUInt64) throw IllegalCastException("Not a UInt64 array");
    return static_cast<uint64_t>(At(index));
}

std::vector<Ref<Object>> HostArray::Objects() const
{
    std::vector<Ref<Object>> out;
    for (intptr_t i = 0; i < Count(); ++i) out.push_back(ObjectAt(i));
    return out;
}

std::vector<std::string> HostArray::StringsUTF8() const
{
    std::vector<std::string> out;
    for (intptr_t i = 0; i < Count(); ++i) out.push_back(HostString::ToUTF8(StringAt(i)));
    return out;
}
