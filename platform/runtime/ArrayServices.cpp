/*
 * Supplies the array services that plug-ins look up by name. Every service first turns the
 * REALarray handle into a HostArray through ArrayOf. A failure inside a native call is reported
 * through HostServices::RaisePending, so the caller sees an exception rather than a return code.
 * The rows are gathered in kServices, which ArrayServices hands out as a span.
 */
#include "HostServices.h"

#include "HostArray.h"

#include <string>
#include <type_traits>

namespace {

// A null handle stays null rather than reaching HostArray::From.
HostArray* ArrayOf(REALarray array) { return array ? HostArray::From(array) : nullptr; }

intptr_t UBound(REALarray array)
{
    HostArray* a = ArrayOf(array);
    // -1 when there is no array.
    return a ? a->UBound() : -1;
}

// The element with one reference for the caller; a bad index raises OutOfBoundsException.
REALword ReadElement(REALarray array, int32_t type, intptr_t index)
{
    HostArray* a = ArrayOf(array);
    // A null array, or one of another element type, yields 0 without raising anything, so reading
    // a string from an object array gives NULL.
    if (!a || a->ElementType() != type) return 0;
    if (index < 0 || index > a->UBound()) {
        HostServices::RaisePending("OutOfBoundsException", "Array index " + std::to_string(index) + " outside 0 to " +
                                                               std::to_string(a->UBound()));
        return 0;
    }
    REALword w = a->At(index);
    // A string or object element gets a reference that the caller must drop; an integer is
    // returned as it is, and a 0 element is not locked.
    if (w && type == kREALArrayString) reinterpret_cast<REALstring>(w)->Lock();
    if (w && type == kREALArrayObject) reinterpret_cast<REALobject>(w)->Lock();
    return w;
}

REALstring ReadString(REALstringArray array, intptr_t index)
{
    return reinterpret_cast<REALstring>(ReadElement(array, kREALArrayString, index));
}

REALobject ReadObject(REALobjectArray array, intptr_t index)
{
    return reinterpret_cast<REALobject>(ReadElement(array, kREALArrayObject, index));
}

REALarray CreateArray(int32_t elementType, intptr_t upperBound) { return HostArray::Create(elementType, upperBound); }

void InsertElement(REALarray array, intptr_t index, REALword value)
{
    HostArray* a = ArrayOf(array);
    if (!a) {
        HostServices::RaisePending("NilObjectException", "Insert into a nil array");
        return;
    }
    // index may equal Count(), which appends: with 3 elements, 0 to 3 are accepted and 4 raises
    // OutOfBoundsException.
    if (index < 0 || index > a->Count()) {
        HostServices::RaisePending("OutOfBoundsException", "Insert index " + std::to_string(index) + " outside 0 to " +
                                                               std::to_string(a->Count()));
        return;
    }
    // A failed TryInsert is reported as a lack of memory.
    if (!a->TryInsert(index, value)) HostServices::RaisePending("OutOfMemoryException", "Cannot grow the array");
}

// Each returns the insert procedure only for an array of its kind.
REALArrayInsertProc InsertProcFor(REALarray array, std::initializer_list<int32_t> types)
{
    HostArray* a = ArrayOf(array);
    if (!a) return nullptr;
    for (int32_t t : types) {
        // Every kind shares InsertElement, which compares no element type itself; the choice of
        // procedure is the only type check.
        if (a->ElementType() == t) return &InsertElement;
    }
    return nullptr;
}

REALArrayInsertProc ObjectInsertProc(REALarray array) { return InsertProcFor(array, {kREALArrayObject}); }

REALArrayInsertProc IntegerInsertProc(REALarray array)
{
    // Both pointer-sized and 32-bit integer arrays take the integer procedure.
    return InsertProcFor(array, {kREALArrayInteger, kREALArrayInt32});
}

REALArrayInsertProc UInt64InsertProc(REALarray array) { return InsertProcFor(array, {kREALArrayUInt64}); }

REALArrayInsertProc StringInsertProc(REALarray array) { return InsertProcFor(array, {kREALArrayString}); }

// InsertElement for any non-null array, whatever its element type.
REALArrayInsertProc AnyInsertProc(REALarray array) { return ArrayOf(array) ? &InsertElement : nullptr; }

const HostServices::Service kServices[] = {
    HostServices::Row<RuntimeUBoundProc>("RuntimeUBound", &UBound),
    HostServices::Row<RuntimeDirectReadStringArrayProc>("RuntimeDirectReadStringArray", &ReadString),
    HostServices::Row<RuntimeDirectReadObjectArrayProc>("RuntimeDirectReadObjectArray", &ReadObject),
    HostServices::Row<RuntimeArrayCreateSingleDimBoundedArrayProc>("RuntimeArrayCreateSingleDimBoundedArray",
                                                                   &CreateArray),
    HostServices::Row<PluginArrayInsertProcProc>("PluginObjectArrayInsertProc", &ObjectInsertProc),
    HostServices::Row<PluginArrayInsertProcProc>("PluginIntegerArrayInsertProc", &IntegerInsertProc),
    HostServices::Row<PluginArrayInsertProcProc>("PluginUInt64ArrayInsertProc", &UInt64InsertProc),
    HostServices::Row<PluginArrayInsertProcProc>("PluginStringArrayInsertProc", &StringInsertProc),
    HostServices::Row<PluginArrayInsertProcProc>("RuntimeArrayDirectGetInsertProc", &AnyInsertProc),
};

} // namespace

std::span<const HostServices::Service> HostServices::ArrayServices() { return kServices; }
