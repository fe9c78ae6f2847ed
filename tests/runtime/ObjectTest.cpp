/*
 * Tests plug-in class registration and object life cycles through the service table. Suite setup
 * registers two plug-in classes from raw class records: Base, and Derived, which names Base as its
 * superclass. It then registers MyDerived, an app subclass of Derived implementing Base's Signal
 * event, and Counted, a host class that counts destructions. Constructors and destructors append
 * to gTrace the class they see. Cases use this to check that an object already has its final class
 * while constructors run base first, and that destructors run derived first. Other cases cover
 * reference counts, app subclasses registered on demand, event lookup, instance data offsets and
 * their limit, and property writes through plain fields and typed accessors.
 */
#include "ServiceLookup.h"
#include "runtime/AppSubclass.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exceptions.h"
#include "runtime/FieldAccess.h"
#include "runtime/HostString.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> gTrace; // constructor and destructor calls, with the class seen at the time

class Counted : public Object {
public:
    ~Counted() override { ++destroyed; }
    // Cumulative across cases, so each check compares against a count taken before.
    static inline int destroyed = 0;
};

// Two plug-in classes, Base and Derived (word 2 names the superclass), registered through the
// resolver as a plug-in would. Base's constructor looks for the Signal event as Halvoric's does.
REALword gBaseEvents[1][kEventWordsNew] = {{T("Signal(n as integer)"), 0, 0, 0}};
// Level is an Int32 at byte 4 and Name a String at byte 8 of Base's instance data;
// SetPropValueWritesPlainFields reads them at these offsets.
REALword gBaseProps[][kPropertyWordsNew] = {
    {0, T("Level"), T("Int32"), 6, kREALPlainField, kREALPlainField, 4, 0, 0, 0, 0, 0},
    {0, T("Name"), T("String"), 6, kREALPlainField, kREALPlainField, 8, 0, 0, 0, 0, 0},
};
// Filled in SetUpTestSuite. Registration also writes the data offset back into the record.
REALword gBase[kClassWordsNew];
REALword gDerived[kClassWordsNew];

void* gEventSeenByConstructor = nullptr;

void BaseConstructor(REALobject self)
{
    gTrace.push_back("ctor Base as " + self->Class()->name);
    // Looks up Signal for self's class by the id word that registration set. Because self already
    // has its final class, a MyDerived object yields MyDerived::Signal here.
    gEventSeenByConstructor = Service<GetEventInstanceProc>("GetEventInstance")(self, gBaseEvents[0][kEventWordId]);
}
void BaseDestructor(REALobject self) { gTrace.push_back("dtor Base as " + self->Class()->name); }
void DerivedConstructor(REALobject self) { gTrace.push_back("ctor Derived as " + self->Class()->name); }
void DerivedDestructor(REALobject self) { gTrace.push_back("dtor Derived as " + self->Class()->name); }

class MyDerived : public Object {
public:
    // The object's own Signal implementation: it records n so the caller can check the call
    // arrived.
    static void Signal(REALobject self, intptr_t n) { static_cast<MyDerived*>(self)->last = n; }
    intptr_t last = 0;
};

// An application subclass declared as the app declares its own, registered by each case as asked.
class MyAppDerived : public AppSubclass<MyAppDerived> {
public:
    // The name under which the class is registered and which its objects then report.
    static constexpr char kClassName[] = "MyAppDerived";
    static bool RegisterClass(std::string_view superName, std::string_view event)
    {
        // Returns false when the superclass or the event is not found; a failed call leaves the
        // class unavailable.
        return Register(superName, {{event, reinterpret_cast<void*>(&MyDerived::Signal)}});
    }
};

class Objects : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        auto registerClass = Service<PluginRegisterClassProc>("PluginRegisterClass");
        gBase[kClassWordVersion] = 13;
        gBase[kClassWordName] = T("Base");
        // Base's instance data is 16 bytes, so Derived's data starts 16 bytes after Base's.
        gBase[kClassWordDataSize] = 16;
        gBase[kClassWordConstructor] = W(&BaseConstructor);
        gBase[kClassWordDestructor] = W(&BaseDestructor);
        gBase[kClassWordEvents] = W(gBaseEvents);
        gBase[kClassWordEventCount] = 1;
        gBase[kClassWordProperties] = W(gBaseProps);
        gBase[kClassWordPropertyCount] = 2;
        registerClass(gBase);
        gDerived[kClassWordVersion] = 13;
        gDerived[kClassWordName] = T("Derived");
        // Derived names Base as its superclass, and Base is registered before it.
        gDerived[kClassWordSuperName] = T("Base");
        gDerived[kClassWordDataSize] = 32;
        gDerived[kClassWordConstructor] = W(&DerivedConstructor);
        gDerived[kClassWordDestructor] = W(&DerivedDestructor);
        registerClass(gDerived);
        ClassRegistry::Instance().RegisterSubclass<MyDerived>(
            "MyDerived", "Derived", {{"Signal(n as integer)", reinterpret_cast<void*>(&MyDerived::Signal)}});
        // A host class with no superclass, built by the given factory.
        ClassRegistry::Instance().RegisterHostClass("Counted", "", []() -> Object* { return new Counted(); });
    }
    // Clears the trace so each case sees only its own constructor and destructor calls.
    void SetUp() override { gTrace.clear(); }
};

TEST_F(Objects, ReferencesBalanceAndTheLastUnlockDestroys)
{
    auto lock = Service<REALLockObjectProc>("REALLockObject");
    auto unlock = Service<REALUnlockObjectProc>("REALUnlockObject");
    int before = Counted::destroyed;
    Object* obj = Service<PluginNewInstanceProc>("PluginNewInstance")("Counted");
    ASSERT_NE(obj, nullptr);
    // A new instance starts with the one reference its caller owns.
    EXPECT_EQ(obj->RefCount(), 1);
    {
        Ref<Object> held = Ref<Object>::Retain(obj);
        Ref<Object> copy = held;
        Ref<Object> moved = std::move(copy);
        // Retain and the copy each add one; the move transfers a reference without adding one.
        // Leaving the block brings the count back to 1.
        EXPECT_EQ(obj->RefCount(), 3);
    }
    lock(obj);
    unlock(obj);
    EXPECT_EQ(obj->RefCount(), 1);
    EXPECT_EQ(Counted::destroyed, before);
    // This unlock drops the last reference and destroys the object.
    unlock(obj);
    EXPECT_EQ(Counted::destroyed, before + 1);
}

TEST_F(Objects, NewInstanceHasItsFinalClassBeforeThePluginConstructorsRunBaseFirst)
{
    Ref<MyDerived> obj = ClassRegistry::Instance().New<MyDerived>("MyDerived");
    EXPECT_EQ(gTrace, (std::vector<std::string>{"ctor Base as MyDerived", "ctor Derived as MyDerived"}));
    EXPECT_EQ(gEventSeenByConstructor, reinterpret_cast<void*>(&MyDerived::Signal));
    gTrace.clear();
    obj.Reset();
    // Destruction runs in reverse order, derived first, and the object still reports its final
    // class.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"dtor Derived as MyDerived", "dtor Base as MyDerived"}));
}

TEST_F(Objects, AnAppSubclassIsMadeOnlyOnceItsClassIsRegistered)
{
    EXPECT_FALSE(MyAppDerived::Available());
    // Creating an object before registration throws instead of returning nil.
    EXPECT_THROW(MyAppDerived::New(), RuntimeException);
    EXPECT_FALSE(MyAppDerived::RegisterClass("NoSuchBase", "Signal(n as integer)"));
    // A known superclass whose event does not exist is refused as well.
    EXPECT_FALSE(MyAppDerived::RegisterClass("Derived", "NoSuchEvent(n as integer)"));
    EXPECT_FALSE(MyAppDerived::Available());

    ASSERT_TRUE(MyAppDerived::RegisterClass("Derived", "Signal(n as integer)"));
    EXPECT_TRUE(MyAppDerived::Available());
    Ref<MyAppDerived> made = MyAppDerived::New();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Class()->name, "MyAppDerived");
    EXPECT_EQ(gTrace, (std::vector<std::string>{"ctor Base as MyAppDerived", "ctor Derived as MyAppDerived"}));
    EXPECT_EQ(gEventSeenByConstructor, reinterpret_cast<void*>(&MyDerived::Signal));
}

TEST_F(Objects, APlatformClassIsRegisteredWithItsFirstObjectOnly)
{
    class Own : public Object {};
    EXPECT_EQ(ClassRegistry::Instance().Find("OwnThing"), nullptr);
    System::DebugLogCapture log;
    // The first call registers OwnThing, and the second reuses that class. Neither writes a log
    // line.
    Ref<Own> first = ClassRegistry::Instance().NewOfOwnClass<Own>("OwnThing");
    Ref<Own> second = ClassRegistry::Instance().NewOfOwnClass<Own>("OwnThing");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(first->Class(), ClassRegistry::Instance().Find("OwnThing"));
    EXPECT_EQ(second->Class(), first->Class());
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(Objects, GetEventInstanceFindsOnlyWhatTheObjectsClassImplements)
{
    auto getEvent = Service<GetEventInstanceProc>("GetEventInstance");
    REALword id = gBaseEvents[0][kEventWordId];
    ASSERT_NE(id, 0u);
    Ref<MyDerived> mine = ClassRegistry::Instance().New<MyDerived>("MyDerived");
    Ref<Object> plain = ClassRegistry::Instance().New("Derived");
    // The event instance is a function pointer, cast here to the event's own signature.
    auto fn = reinterpret_cast<void (*)(REALobject, intptr_t)>(getEvent(mine.Get(), id));
    ASSERT_NE(fn, nullptr);
    fn(mine.Get(), 11);
    EXPECT_EQ(mine->last, 11);
    // Derived itself has no Signal implementation, and a nil object finds nothing either.
    EXPECT_EQ(getEvent(plain.Get(), id), nullptr);
    EXPECT_EQ(getEvent(nullptr, id), nullptr);
}

TEST_F(Objects, InstanceDataOffsetsFollowTheSuperclassAndOversizedClassesAreRefused)
{
    EXPECT_EQ(gBase[kClassWordDataOffset], Object::InstanceDataOffset());
    EXPECT_EQ(gDerived[kClassWordDataOffset], Object::InstanceDataOffset() + 16);
    // The offset where instance data starts is a multiple of 16.
    EXPECT_EQ(Object::InstanceDataOffset() % 16, 0u);

    REALword tooBig[kClassWordsNew] = {};
    tooBig[kClassWordVersion] = 13;
    tooBig[kClassWordName] = T("TooBig");
    tooBig[kClassWordSuperName] = T("Derived");
    // TooBig's data starts after Base's 16 bytes and Derived's 32, at 48, and asks for 16 bytes
    // more than remains. With 80 bytes available this is 48 + 48 = 96, as the log line states.
    tooBig[kClassWordDataSize] = Object::kInstanceDataCapacity - 48 + 16;
    System::DebugLogCapture log;
    Service<PluginRegisterClassProc>("PluginRegisterClass")(tooBig);
    EXPECT_EQ(ClassRegistry::Instance().Find("TooBig"), nullptr);
    EXPECT_TRUE(log.Contains("TooBig not registered: needs 96 bytes of instance data, the host has 80"));
}

TEST_F(Objects, SetPropValueWritesPlainFieldsAndRefusesWrongTypes)
{
    auto setInt = Service<REALSetPropValueIntProc>("REALSetPropValueInt");
    auto setString = Service<REALSetPropValueStringProc>("REALSetPropValueString");
    Ref<Object> obj = ClassRegistry::Instance().New("Derived");
    const unsigned char* data = reinterpret_cast<unsigned char*>(obj.Get()) + gBase[kClassWordDataOffset];

    // Returns 1 on success, and "level" matches Level.
    EXPECT_EQ(setInt(obj.Get(), "level", -2), 1); // names compare without case
    EXPECT_EQ(*reinterpret_cast<const int32_t*>(data + 4), -2);
    StringRef name = HostString::FromUTF8("Ada");
    EXPECT_EQ(setString(obj.Get(), "Name", name.Get()), 1);
    EXPECT_EQ(name->Bytes(), "Ada");
    EXPECT_EQ(*reinterpret_cast<REALstring const*>(data + 8), name.Get());
    EXPECT_EQ(name.Get()->words[kStringWordRefCount], 2u); // the field holds its own reference
    // Writing a string into an Int32 property is refused with 0, as are an unknown name and a nil
    // object.
    EXPECT_EQ(setString(obj.Get(), "Level", name.Get()), 0);
    EXPECT_EQ(setInt(obj.Get(), "NoSuchProperty", 1), 0);
    EXPECT_EQ(setInt(nullptr, "Level", 1), 0);
    obj.Reset();
    // Destroying the object releases the field's reference.
    EXPECT_EQ(name.Get()->words[kStringWordRefCount], 1u);
}

// A host class whose properties are reached through accessors, each taking and giving its own type.
class Accessed : public Object {
public:
    static Accessed& Of(REALobject obj) { return *static_cast<Accessed*>(obj); }
    StringRef title;
    uint8_t shade = 0;
    uint32_t colour = 0;
    uint64_t wide = 0;
};

// The copy adds a reference and Release hands it to the caller, who must adopt it, as the test
// does.
REALstring GetTitle(REALobject obj) { return StringRef(Accessed::Of(obj).title).Release(); }
// Retain keeps a reference of the object's own, and assigning releases the previous title.
void SetTitle(REALobject obj, REALstring value) { Accessed::Of(obj).title = StringRef::Retain(value); }
// Hands out the object with an added reference, which the caller adopts.
REALobject GetSelf(REALobject obj) { return Ref<REALobjectStruct>::Retain(obj).Release(); }
uint8_t GetShade(REALobject obj) { return Accessed::Of(obj).shade; }
void SetShade(REALobject obj, uint8_t value) { Accessed::Of(obj).shade = value; }
uint32_t GetColour(REALobject obj) { return Accessed::Of(obj).colour; }
void SetColour(REALobject obj, uint32_t value) { Accessed::Of(obj).colour = value; }
uint64_t GetWide(REALobject obj) { return Accessed::Of(obj).wide; }
void SetWide(REALobject obj, uint64_t value) { Accessed::Of(obj).wide = value; }

TEST_F(Objects, AccessorsAreCalledThroughTheirOwnTypes)
{
    const auto Accessors = &PropertyInfo::Accessors;
    // As a function-local static, the registration runs once per process, even if the case runs
    // again.
    static const bool registered =
        ClassRegistry::Instance().RegisterHostClass(
            "Accessed", "", []() -> Object* { return new Accessed(); },
            {Accessors("Title", "String", reinterpret_cast<void*>(&GetTitle), reinterpret_cast<void*>(&SetTitle)),
             Accessors("Self", "Accessed", reinterpret_cast<void*>(&GetSelf), nullptr),
             Accessors("Shade", "UInt8", reinterpret_cast<void*>(&GetShade), reinterpret_cast<void*>(&SetShade)),
             Accessors("Colour", "Color", reinterpret_cast<void*>(&GetColour), reinterpret_cast<void*>(&SetColour)),
             Accessors("Wide", "UInt64", reinterpret_cast<void*>(&GetWide), reinterpret_cast<void*>(&SetWide))}) !=
        nullptr;
    ASSERT_TRUE(registered);
    Ref<Object> obj = ClassRegistry::Instance().New("Accessed");
    const ClassInfo& cls = *obj->Class();
    auto setInteger = Service<REALSetPropValueIntegerProc>("REALSetPropValueInteger");

    StringRef title = HostString::FromUTF8("Ada");
    EXPECT_EQ(Service<REALSetPropValueStringProc>("REALSetPropValueString")(obj.Get(), "Title", title.Get()), 1);
    EXPECT_EQ(Accessed::Of(obj.Get()).title.Get(), title.Get());
    StringRef read =
        StringRef::Adopt(static_cast<REALstring>(FieldAccess::ReadPointer(obj.Get(), *cls.FindProperty("Title"))));
    EXPECT_EQ(read.Get(), title.Get());
    auto self = Ref<REALobjectStruct>::Adopt(
        static_cast<REALobject>(FieldAccess::ReadPointer(obj.Get(), *cls.FindProperty("Self"))));
    EXPECT_EQ(self.Get(), obj.Get());

    struct Case {
        const char* name;
        intptr_t written;
        int64_t read;
    };
    // Shade is a UInt8, so 0x1FF keeps only 0xFF. Colour keeps all 32 bits. Wide stores -1 as all
    // bits set and reads back as -1.
    for (const Case& c : {Case{"Shade", 0x1FF, 0xFF}, Case{"Colour", 0x12FF8000, 0x12FF8000}, Case{"Wide", -1, -1}}) {
        EXPECT_EQ(setInteger(obj.Get(), c.name, c.written), 1) << c.name;
        EXPECT_EQ(FieldAccess::ReadInteger(obj.Get(), *cls.FindProperty(c.name)), c.read) << c.name;
    }
    EXPECT_EQ(Accessed::Of(obj.Get()).wide, UINT64_MAX);
}

TEST_F(Objects, UnknownClassesAndSuperclassesGiveNothing)
{
    EXPECT_EQ(Service<PluginNewInstanceProc>("PluginNewInstance")("NoSuchClass"), nullptr);
    EXPECT_THROW(ClassRegistry::Instance().New("NoSuchClass"), RuntimeException);
    // A Derived object is not a MyDerived, so the typed New is an illegal cast.
    EXPECT_THROW(ClassRegistry::Instance().New<MyDerived>("Derived"), IllegalCastException);
    System::DebugLogCapture log;
    // An unknown superclass gives nil.
    EXPECT_EQ(ClassRegistry::Instance().RegisterSubclass<MyDerived>("Orphan", "NoSuchBase", {}), nullptr);
    // An event signature that Derived does not declare gives nil and is logged.
    EXPECT_EQ(ClassRegistry::Instance().RegisterSubclass<MyDerived>(
                  "WrongEvent", "Derived", {{"Signal(x as string)", reinterpret_cast<void*>(&MyDerived::Signal)}}),
              nullptr);
    EXPECT_TRUE(log.Contains("Derived has no event Signal(x as string)"));
}

} // namespace
