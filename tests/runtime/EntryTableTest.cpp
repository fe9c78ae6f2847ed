/*
 * Registers two host functions and a class with two plain fields under their entry texts, then
 * fills the EntryTable once for the suite and checks how PluginEntry objects behave. An entry no
 * member was registered for is counted and logged by Fill and throws when called; calls hold their
 * arguments only while they run and keep the caller's pending exception; a result of a raising
 * call is released; field entries read and write instance data with type and nil checks. The
 * PluginEntry objects are globals, so they exist before SetUpTestSuite calls Fill.
 */
#include "ServiceLookup.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/Registry.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

namespace {

intptr_t gSeenCount = 0;
intptr_t gSeenStringCount = 0;

// Sees how many references its arguments have while it runs.
int64_t Measure(REALobject obj, REALstring text, int64_t x)
{
    // The test expects 2 for both counts: the caller's reference and the one the entry call holds
    // during the call.
    gSeenCount = obj->RefCount();
    gSeenStringCount = static_cast<intptr_t>(text->words[kStringWordRefCount]);
    return x * 2;
}

// Hands back a new object and raises: the caller never sees the object, so it must not leak.
REALobject MakeAndRaise()
{
    // Returned with the reference it got at creation, so the entry call that sees the raise must
    // release it.
    REALobject made = Service<PluginNewInstanceProc>("PluginNewInstance")("Tracked");
    REALobject e = Service<PluginNewInstanceProc>("PluginNewInstance")("OutOfMemoryException");
    Service<RuntimeRaiseExceptionProc>("RuntimeRaiseException")(e);
    e->Unlock();
    return made;
}

class Tracked : public Object {
public:
    // Counts destroyed instances so a test can see one freed.
    ~Tracked() override { ++destroyed; }
    static inline int destroyed = 0;
};

PluginEntry<int64_t(REALobject, REALstring, int64_t)> MeasureEntry{
    "EntryTestQXT.Measure(o as Object, s as String, x as Int64) as Int64"};
PluginEntry<REALobject()> MakeAndRaiseEntry{"EntryTestQXT.MakeAndRaise as Object"};
// No member is registered under this text, so it is the one entry Fill counts as missing.
PluginEntry<void()> Unsupplied{"EntryTestQXT.NobodyRegisteredThis"};
PluginEntry<intptr_t(REALobject)> WidthGet{"EntryField.Width.Get"};
PluginEntry<void(REALobject, intptr_t)> WidthSet{"EntryField.Width.Set"};
PluginEntry<REALstring(REALobject)> CaptionGet{"EntryField.Caption.Get"};
PluginEntry<void(REALobject, REALstring)> CaptionSet{"EntryField.Caption.Set"};
// Same text as WidthGet but a double result for an Integer field, so calling it throws
// IllegalCastException.
PluginEntry<double(REALobject)> WidthAsDouble{"EntryField.Width.Get"};

REALword gFieldProps[][kPropertyWordsNew] = {
    {0, T("Width"), T("Integer"), 6, kREALPlainField, kREALPlainField, 0, 0, 0, 0, 0, 0},
    {0, T("Caption"), T("String"), 6, kREALPlainField, kREALPlainField, 8, 0, 0, 0, 0, 0},
};
REALword gFieldClass[kClassWordsNew];

class EntryTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Registry::Instance().AddMember(MeasureEntry.Text(), reinterpret_cast<void*>(&Measure));
        Registry::Instance().AddMember(MakeAndRaiseEntry.Text(), reinterpret_cast<void*>(&MakeAndRaise));
        ClassRegistry::Instance().RegisterHostClass("Tracked", "", []() -> Object* { return new Tracked(); });
        // The class description is filled word by word before PluginRegisterClass, so Fill finds
        // the EntryField accessors.
        gFieldClass[kClassWordVersion] = 12;
        gFieldClass[kClassWordName] = T("EntryField");
        gFieldClass[kClassWordDataSize] = 16;
        gFieldClass[kClassWordProperties] = W(gFieldProps);
        gFieldClass[kClassWordPropertyCount] = 2;
        Service<PluginRegisterClassProc>("PluginRegisterClass")(gFieldClass);
        // The capture spans only Fill, so log holds nothing but what Fill wrote.
        System::DebugLogCapture capture;
        missing = EntryTable::Fill();
        log = capture.Lines();
    }
    static inline std::size_t missing = 0;
    static inline std::vector<std::string> log;
};

TEST_F(EntryTableTest, AnUnsuppliedEntryIsLoggedAtFillAndThrowsWhenCalled)
{
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(log, std::vector<std::string>{"Plug-in entry not supplied: EntryTestQXT.NobodyRegisteredThis"});
    EXPECT_FALSE(Unsupplied.Supplied());
    try {
        Unsupplied();
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message(), "Plug-in entry not supplied: EntryTestQXT.NobodyRegisteredThis");
    }
}

TEST_F(EntryTableTest, ACallHoldsItsArgumentsAndPassesThemUnchanged)
{
    Ref<Object> obj = ClassRegistry::Instance().New("Tracked");
    StringRef text = HostString::FromUTF8("x");
    // 2^40 doubled to 2^41 shows 64-bit values pass through the entry without truncation.
    EXPECT_EQ(MeasureEntry(obj.Get(), text.Get(), int64_t{1} << 40), int64_t{1} << 41);
    EXPECT_EQ(gSeenCount, 2);
    EXPECT_EQ(gSeenStringCount, 2);
    // Both counts are back to 1 after the call, so the entry released everything it held.
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(text->words[kStringWordRefCount], 1u);
}

TEST_F(EntryTableTest, AResultOfARaisingCallIsReleased)
{
    int before = Tracked::destroyed;
    EXPECT_THROW(MakeAndRaiseEntry(), OutOfMemoryException);
    // One more destroyed Tracked shows the object returned by the raising call was released.
    EXPECT_EQ(Tracked::destroyed, before + 1);
}

TEST_F(EntryTableTest, NestedCallsKeepTheCallersPendingException)
{
    Ref<Object> outer = Exceptions::MakeObject("NilObjectException", "outer");
    PendingException::Set(outer.Get());
    Ref<Object> obj = ClassRegistry::Instance().New("Tracked");
    StringRef text = HostString::FromUTF8("x");
    EXPECT_EQ(MeasureEntry(obj.Get(), text.Get(), 1), 2); // does not throw the outer one
    // The pending exception set before the call is still there afterwards, and Take hands back
    // that same object.
    EXPECT_EQ(PendingException::Take(), outer);
}

TEST_F(EntryTableTest, PlainFieldEntriesReadAndWriteTheInstanceData)
{
    Ref<Object> obj = ClassRegistry::Instance().New("EntryField");
    // -123456789012 needs more than 32 bits, so reading it back shows the field keeps the full
    // width.
    WidthSet(obj.Get(), -123456789012);
    EXPECT_EQ(WidthGet(obj.Get()), -123456789012);
    EXPECT_THROW(WidthAsDouble(obj.Get()), IllegalCastException);
    EXPECT_THROW(WidthGet(nullptr), NilObjectException);

    StringRef caption = HostString::FromUTF8("Titel");
    CaptionSet(obj.Get(), caption.Get());
    StringRef read = StringRef::Adopt(CaptionGet(obj.Get()));
    EXPECT_EQ(read, caption);
    EXPECT_EQ(caption->words[kStringWordRefCount], 3u); // ours, the field's, the read one
    // Setting nil releases the field's reference and Reset releases the read one, leaving only
    // ours.
    CaptionSet(obj.Get(), nullptr);
    read.Reset();
    EXPECT_EQ(caption->words[kStringWordRefCount], 1u);
}

} // namespace
