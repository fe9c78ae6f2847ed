/*
 * Tests the host's array objects as plug-ins see them, both through the service table and through
 * the raw words of the array record. Arrays come from the bounded-create service or from
 * HostArray::New and are held by Ref. The typed insert procs, UBound and the direct-read services
 * work on the handle, while At, Insert and Append apply the same rules from C++. An out-of-range
 * plug-in call does not throw at once: it leaves a pending exception that
 * PendingException::ThrowIfAny turns into an OutOfBoundsException. Reference counts of object and
 * string elements are checked while the arrays are alive and after they are released.
 */
#include "ServiceLookup.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/HostArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Views the handle as the array record's words, indexed by the kArrayWord constants.
const REALword* Words(REALarray array) { return static_cast<const REALword*>(array); }

// Reads every element, from index 0 to Count() - 1, as an integer.
std::vector<intptr_t> Elements(HostArray& a)
{
    std::vector<intptr_t> out;
    for (intptr_t i = 0; i < a.Count(); ++i) out.push_back(a.IntegerAt(i));
    return out;
}

TEST(HostArray, InsertMovesLaterElementsUpAndAppendsAtTheCount)
{
    auto create = Service<RuntimeArrayCreateSingleDimBoundedArrayProc>("RuntimeArrayCreateSingleDimBoundedArray");
    // A bound of -1 creates an empty array. Adopt takes over the create service's reference
    // without adding another one.
    Ref<HostArray> a = Ref<HostArray>::Adopt(HostArray::From(create(kREALArrayInteger, -1)));
    REALArrayInsertProc insert = Service<PluginArrayInsertProcProc>("PluginIntegerArrayInsertProc")(a->Handle());
    ASSERT_NE(insert, nullptr);
    // Traced: 20 at 0 gives [20]; 10 at 0 gives [10,20]; 40 at 2, which equals the count, appends
    // to give [10,20,40]; 30 at 2 gives [10,20,30,40].
    insert(a->Handle(), 0, 20);
    insert(a->Handle(), 0, 10);
    insert(a->Handle(), 2, 40);
    insert(a->Handle(), 2, 30);
    EXPECT_EQ(Elements(*a), (std::vector<intptr_t>{10, 20, 30, 40}));
    // UBound is the count minus one: 4 elements give 3.
    EXPECT_EQ(Service<RuntimeUBoundProc>("RuntimeUBound")(a->Handle()), 3);

    // -1 lies below the range and 5 lies past the count of 4; an index equal to the count would be
    // allowed and would append.
    for (intptr_t bad : {intptr_t{-1}, intptr_t{5}}) {
        insert(a->Handle(), bad, 99);
        // The plug-in call only records the error, and ThrowIfAny throws it here.
        EXPECT_THROW(PendingException::ThrowIfAny(), OutOfBoundsException);
    }
    // Neither failed insert changed the array.
    EXPECT_EQ(a->Count(), 4);
    EXPECT_THROW(a->Insert(5, 1), OutOfBoundsException);
    // Valid indexes run from 0 to 3, so reading 4 throws at once from C++.
    EXPECT_THROW(a->At(4), OutOfBoundsException);
}

TEST(HostArray, WordSevenFollowsTheStorageAsItGrows)
{
    Ref<HostArray> a = HostArray::New(kREALArrayUInt64);
    EXPECT_EQ(Words(a->Handle())[kArrayWordCount], 0u);
    // 1000 appends make the storage grow. The values count down from UINT64_MAX, so all 64 bits of
    // each element are checked.
    for (uint64_t i = 0; i < 1000; ++i) a->Append(UINT64_MAX - i);
    const REALword* words = Words(a->Handle());
    EXPECT_EQ(words[kArrayWordElementType], static_cast<REALword>(kREALArrayUInt64));
    EXPECT_EQ(words[kArrayWordCount], 1000u);
    // Read after the appends, so it shows that the storage word points to the current storage.
    const auto* storage = reinterpret_cast<const REALword*>(words[kArrayWordStorage]);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage[0], UINT64_MAX);
    EXPECT_EQ(storage[999], UINT64_MAX - 999);
    EXPECT_EQ(a->UInt64At(999), UINT64_MAX - 999);
}

TEST(HostArray, CreatedBoundedArraysHoldNilOrZeroAndInt32ElementsKeepTheirWidth)
{
    auto create = Service<RuntimeArrayCreateSingleDimBoundedArrayProc>("RuntimeArrayCreateSingleDimBoundedArray");
    // Bound 2 means three elements, indexes 0 to 2, and a new string element is nil.
    Ref<HostArray> strings = Ref<HostArray>::Adopt(HostArray::From(create(kREALArrayString, 2)));
    EXPECT_EQ(strings->UBound(), 2);
    EXPECT_FALSE(strings->StringAt(2));
    // An element type the host does not know gives nil, and so does a bound below -1.
    EXPECT_EQ(create(99, 0), nullptr);
    EXPECT_EQ(create(kREALArrayObject, -2), nullptr);

    Ref<HostArray> ints = HostArray::New(kREALArrayInt32);
    // Only the low 32 bits are stored, so the element reads back as 5.
    ints->Append(static_cast<REALword>(0x1'0000'0005)); // beyond 32 bits: only the low word counts
    // A negative value keeps its sign through the 32-bit element.
    ints->Append(static_cast<REALword>(-7));
    EXPECT_EQ(Elements(*ints), (std::vector<intptr_t>{5, -7}));
}

TEST(HostArray, ElementsHoldReferencesAndDirectReadsHandOneOut)
{
    Ref<Object> obj = ClassRegistry::Instance().New("RuntimeException");
    StringRef text = HostString::FromUTF8("line");
    {
        Ref<HostArray> objects = HostArray::New(kREALArrayObject);
        Ref<HostArray> strings = HostArray::New(kREALArrayString);
        Service<PluginArrayInsertProcProc>("PluginObjectArrayInsertProc")(objects->Handle())(
            objects->Handle(), 0, reinterpret_cast<REALword>(obj.Get()));
        Service<PluginArrayInsertProcProc>("RuntimeArrayDirectGetInsertProc")(strings->Handle())(
            strings->Handle(), 0, reinterpret_cast<REALword>(text.Get()));
        // Appending nil adds no reference and occupies index 1.
        objects->Append(0); // nil is an element too
        EXPECT_EQ(obj->RefCount(), 2);
        EXPECT_EQ(text->words[kStringWordRefCount], 2u);

        REALobject read =
            Service<RuntimeDirectReadObjectArrayProc>("RuntimeDirectReadObjectArray")(objects->ObjectHandle(), 0);
        EXPECT_EQ(read, obj.Get());
        EXPECT_EQ(obj->RefCount(), 3);
        read->Unlock();
        REALstring readText =
            Service<RuntimeDirectReadStringArrayProc>("RuntimeDirectReadStringArray")(strings->StringHandle(), 0);
        EXPECT_EQ(readText, text.Get());
        readText->Unlock();
        // Index 1 holds nil and reads as nil without an error.
        EXPECT_EQ(Service<RuntimeDirectReadObjectArrayProc>("RuntimeDirectReadObjectArray")(objects->ObjectHandle(), 1),
                  nullptr);
        // Index 2 lies past the end. It also reads as nil but leaves the pending
        // OutOfBoundsException that is thrown next.
        EXPECT_EQ(Service<RuntimeDirectReadObjectArrayProc>("RuntimeDirectReadObjectArray")(objects->ObjectHandle(), 2),
                  nullptr);
        EXPECT_THROW(PendingException::ThrowIfAny(), OutOfBoundsException);
        EXPECT_EQ(strings->StringsUTF8(), std::vector<std::string>{"line"});
    }
    // Destroying the arrays at the end of the block released their element references, so both
    // counts are back to 1.
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(text->words[kStringWordRefCount], 1u);
}

TEST(HostArray, TypedInsertProcsServeOnlyTheirOwnKind)
{
    Ref<HostArray> strings = HostArray::New(kREALArrayString);
    Ref<HostArray> ints = HostArray::New(kREALArrayInt32);
    // A typed insert proc gives nil for an array of another element type.
    EXPECT_EQ(Service<PluginArrayInsertProcProc>("PluginObjectArrayInsertProc")(strings->Handle()), nullptr);
    EXPECT_EQ(Service<PluginArrayInsertProcProc>("PluginUInt64ArrayInsertProc")(ints->Handle()), nullptr);
    EXPECT_NE(Service<PluginArrayInsertProcProc>("PluginIntegerArrayInsertProc")(ints->Handle()), nullptr);
    EXPECT_NE(Service<PluginArrayInsertProcProc>("PluginStringArrayInsertProc")(strings->Handle()), nullptr);
    // With a nil handle, the proc lookup gives nil and UBound gives -1.
    EXPECT_EQ(Service<PluginArrayInsertProcProc>("RuntimeArrayDirectGetInsertProc")(nullptr), nullptr);
    EXPECT_EQ(Service<RuntimeUBoundProc>("RuntimeUBound")(nullptr), -1);
    // Reading a string array as objects is an illegal cast, not an out-of-bounds error.
    EXPECT_THROW(strings->ObjectAt(0), IllegalCastException);
}

} // namespace
