#pragma once

#include "HostString.h"
#include "Object.h"
#include "Ref.h"
#include "plugin_abi.h"

#include <cstdint>
#include <vector>

// A one-dimensional host array (String, Object, Int32, Integer or UInt64 elements). The handle plug-ins
// get points at its record: word 0 reference count, word 1 element type, word 2 count, word 7 the
// contiguous element storage (one word per element; strings and objects hold one reference each).
// Arrays are not objects: lock them with Lock/Unlock (Ref<HostArray>), not REALLockObject.
class HostArray {
public:
    // A new array of upperBound + 1 nil/zero elements with one reference for the caller, or nullptr
    // for an unknown element type or a negative size below -1.
    static HostArray* Create(int32_t elementType, intptr_t upperBound);
    static Ref<HostArray> New(int32_t elementType, intptr_t upperBound = -1);

    static HostArray* From(REALarray handle) noexcept { return static_cast<HostArray*>(handle); }
    REALarray Handle() noexcept { return this; }
    REALobjectArray ObjectHandle() noexcept { return reinterpret_cast<REALobjectArray>(this); }
    REALstringArray StringHandle() noexcept { return reinterpret_cast<REALstringArray>(this); }
    REALintegerArray IntegerHandle() noexcept { return reinterpret_cast<REALintegerArray>(this); }

    void Lock() noexcept;
    void Unlock() noexcept;

    int32_t ElementType() const noexcept { return static_cast<int32_t>(words_[kArrayWordElementType]); }
    intptr_t Count() const noexcept { return static_cast<intptr_t>(words_[kArrayWordCount]); }
    intptr_t UBound() const noexcept { return Count() - 1; }

    // Inserts at index (0..Count()), moving later elements up; strings and objects are retained.
    // Throws OutOfBoundsException for any other index.
    void Insert(intptr_t index, REALword value);
    void Append(REALword value) { Insert(Count(), value); }
    // The same without throwing: false (and nothing changed) for a bad index.
    bool TryInsert(intptr_t index, REALword value) noexcept;

    // Elements; an index outside 0..UBound() throws OutOfBoundsException.
    REALword At(intptr_t index) const;
    Ref<Object> ObjectAt(intptr_t index) const;
    StringRef StringAt(intptr_t index) const;
    int64_t IntegerAt(intptr_t index) const; // Int32 and Integer arrays
    uint64_t UInt64At(intptr_t index) const;

    std::vector<Ref<Object>> Objects() const;
    std::vector<std::string> StringsUTF8() const;

private:
    HostArray() = default;
    ~HostArray();
    void Sync() noexcept;
    bool HoldsReferences() const noexcept;

    REALword words_[kArrayWords] = {};
    std::vector<REALword> storage_;
};
