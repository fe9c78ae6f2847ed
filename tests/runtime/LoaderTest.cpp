/*
 * Tests loading a folder of fixture plug-in libraries named by RUNTIME_FIXTURE_PLUGINS, and
 * calling into them. Suite setup loads the folder once and fills the entry table. It keeps the
 * load results, the count of unresolved entries and the log lines for all cases, then registers
 * MyFixture as an application subclass of the plug-in class FixtureNew. Each PluginEntry names a
 * member by its lookup text, and EntryTable::Fill binds it, so calls through it reach the
 * plug-in's code. FixtureSymbol reaches into an already loaded library to read its own records and
 * counters, covering both record layouts, 13 and 9.
 */
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/HostString.h"
#include "runtime/PluginHost.h"
#include "runtime/Registry.h"
#include "log/DebugLog.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path FixtureFolder()
{
    const char* folder = std::getenv("RUNTIME_FIXTURE_PLUGINS");
    return folder ? folder : "";
}

// An already loaded fixture's own function, for looking at its records.
template <class F>
F FixtureSymbol(const char* library, const char* symbol)
{
    // RTLD_NOLOAD only returns a handle for a library that is already loaded; it never loads one.
    // The result is nil otherwise.
    void* handle = dlopen((FixtureFolder() / library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    return handle ? reinterpret_cast<F>(dlsym(handle, symbol)) : nullptr;
}

// Entries whose first parameter is REALobject are instance members called with the object. The
// others are shared methods or globals.
PluginEntry<intptr_t(REALobject, intptr_t)> Twice{"FixtureNew.Twice(x as Integer) as Integer"};
PluginEntry<intptr_t(intptr_t, intptr_t)> Add{"FixtureNew.Add(a as Integer, b as Integer) as Integer"};
PluginEntry<intptr_t(REALobject, intptr_t)> FirePing{"FixtureNew.FirePing(n as integer) as integer"};
PluginEntry<intptr_t(REALobject, REALstring)> Fail{"FixtureNew.Fail(message as String) as Integer"};
PluginEntry<intptr_t(REALobject)> CountGet{"FixtureNew.Count.Get"};
PluginEntry<void(REALobject, intptr_t)> CountSet{"FixtureNew.Count.Set"};
PluginEntry<REALstring(REALobject)> LabelGet{"FixtureNew.Label.Get"};
PluginEntry<void(REALobject)> Init{"FixtureNew.__init"};
PluginEntry<REALstring()> Hello{"Hello() as String"};
PluginEntry<REALstring()> ModuleHello{"FixtureGlobals.Hello() as String"};
PluginEntry<intptr_t()> Version{"FixtureVersion() as Integer"};
PluginEntry<intptr_t(REALobject, intptr_t)> Triple{"FixtureOld.Triple(x as Integer) as Integer"};
PluginEntry<int32_t(REALobject)> ValueGet{"FixtureOld.Value.Get"};
PluginEntry<void(REALobject, int32_t)> ValueSet{"FixtureOld.Value.Set"};
// No fixture supplies this text, so it is the single entry that Fill reports as missing.
PluginEntry<void()> Missing{"NoSuchPluginQXT.Nothing"};

// The application's subclass of the fixture class, implementing its event.
class MyFixture : public Object {
public:
    // The event implementation: it adds n to the object's base, so base 100 and n 5 give 105.
    static intptr_t Ping(REALobject self, intptr_t n) { return static_cast<MyFixture*>(self)->base + n; }
    intptr_t base = 100;
};

class Loader : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The capture spans loading and filling, so the log lines of both are kept for Logged.
        System::DebugLogCapture capture;
        results = PluginHost::LoadFolder(FixtureFolder());
        missing = EntryTable::Fill();
        log = capture.Lines();
        // Registered only after loading, because its superclass FixtureNew comes from a plug-in.
        ClassRegistry::Instance().RegisterSubclass<MyFixture>(
            "MyFixture", "FixtureNew", {{"Ping(n as integer)", reinterpret_cast<void*>(&MyFixture::Ping)}});
    }
    // Matches a fragment anywhere in any captured line.
    static bool Logged(std::string_view fragment)
    {
        for (const std::string& line : log) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    // Static, so every case sees what the one suite setup produced.
    static inline std::vector<PluginHost::LoadResult> results;
    static inline std::size_t missing = 0;
    static inline std::vector<std::string> log;
};

TEST_F(Loader, LoadsLibrariesByNameAndSkipsTheRestWithALogLine)
{
    // One result per library. Cases compare them in file-name order: two that load, one that is
    // not a library, and one without an entry point.
    ASSERT_EQ(results.size(), 4u);
    struct Expect {
        const char* name;
        PluginFailure failure;
    } expected[] = {{"Alpha13.so", PluginFailure::None},
                    {"Beta9.so", PluginFailure::None},
                    {"Delta-NotALibrary.so", PluginFailure::Damaged},
                    {"Gamma-NoEntry.so", PluginFailure::NoEntryPoint}};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].path.filename(), expected[i].name);
        EXPECT_EQ(results[i].failure, expected[i].failure) << expected[i].name;
        EXPECT_EQ(results[i].Loaded(), expected[i].failure == PluginFailure::None) << expected[i].name;
    }
    EXPECT_TRUE(Logged("Plug-in loaded: Alpha13.so (record layout 13)"));
    EXPECT_TRUE(Logged("Plug-in loaded: Beta9.so (record layout 9)"));
    EXPECT_TRUE(Logged("Plug-in skipped: " + (FixtureFolder() / "Delta-NotALibrary.so").string()));
    EXPECT_TRUE(Logged("Gamma-NoEntry.so: no REALPluginMain"));
    // FixtureTooBig is refused for its size, while the library that declares it still counts as
    // loaded.
    EXPECT_TRUE(Logged("FixtureTooBig not registered: needs 256 bytes"));
}

TEST_F(Loader, LoadingAgainDoesNotRunTheEntryPointTwice)
{
    PluginHost::LoadLibrary(FixtureFolder() / "Alpha13.so");
    // The fixture's own counter shows that its entry point ran once, although the library was
    // loaded twice.
    EXPECT_EQ(FixtureSymbol<int (*)()>("Alpha13.so", "FixtureMainCalls")(), 1);
}

TEST_F(Loader, RecordWordsCarryTheHostsAnswersInBothLayouts)
{
    auto newRecord = FixtureSymbol<REALword* (*)()>("Alpha13.so", "FixtureClassRecord")();
    auto newEvent = FixtureSymbol<REALword* (*)()>("Alpha13.so", "FixtureEventRecord")();
    auto oldRecord = FixtureSymbol<REALword* (*)()>("Beta9.so", "FixtureOldClassRecord")();
    auto oldEvent = FixtureSymbol<REALword* (*)()>("Beta9.so", "FixtureOldEventCopy")();
    const ClassInfo* fixtureNew = ClassRegistry::Instance().Find("FixtureNew");
    const ClassInfo* fixtureOld = ClassRegistry::Instance().Find("FixtureOld");
    ASSERT_TRUE(fixtureNew && fixtureOld);
    EXPECT_EQ(fixtureNew->layout, 13);
    EXPECT_EQ(fixtureOld->layout, 9);
    // The host writes the instance data offset into the plug-in's record, in both the layout 13
    // and the layout 9 form.
    EXPECT_EQ(newRecord[kClassWordDataOffset], Object::InstanceDataOffset());
    EXPECT_EQ(oldRecord[kClassWordDataOffset], Object::InstanceDataOffset());
    // The event id word holds the address of the host's event info, as FindEvent returns it.
    EXPECT_EQ(newEvent[kEventWordId], reinterpret_cast<REALword>(fixtureNew->FindEvent("Ping(n as integer)")));
    EXPECT_EQ(oldEvent[kEventWordId], reinterpret_cast<REALword>(fixtureOld->FindEvent("Tick")));
    // The oversized class never reaches the registry.
    EXPECT_EQ(ClassRegistry::Instance().Find("FixtureTooBig"), nullptr);
}

TEST_F(Loader, LookupTextsResolveAndCallsGoThroughTheTable)
{
    EXPECT_EQ(missing, 1u); // NoSuchPluginQXT.Nothing
    Ref<Object> obj = ClassRegistry::Instance().New("FixtureNew");
    EXPECT_EQ(Twice(obj.Get(), 21), 42);
    EXPECT_EQ(Add(2, 3), 5);
    EXPECT_EQ(CountGet(obj.Get()), 7); // set by the plug-in's constructor
    CountSet(obj.Get(), -3);
    EXPECT_EQ(CountGet(obj.Get()), -3);
    EXPECT_EQ(HostString::ToUTF8(StringRef::Adopt(LabelGet(obj.Get()))), "fixture");
    // Supplied, meaning that Fill found an implementation; it is not called here.
    EXPECT_TRUE(Init.Supplied());
    EXPECT_EQ(HostString::ToUTF8(StringRef::Adopt(Hello())), "hello");
    EXPECT_EQ(HostString::ToUTF8(StringRef::Adopt(ModuleHello())), "hello");
    EXPECT_EQ(Version(), 13);
    EXPECT_EQ(Registry::Instance().ConstantValue("FixtureNew", "kAnswer"), 42);
    // Constants declared by the plug-ins can be read by class and name, negative values included.
    EXPECT_EQ(Registry::Instance().ConstantValue("FixtureNew", "kMask"), 0xFF);

    Ref<Object> old = ClassRegistry::Instance().New("FixtureOld");
    EXPECT_EQ(Triple(old.Get(), 5), 15);
    ValueSet(old.Get(), -9);
    EXPECT_EQ(ValueGet(old.Get()), -9);
    EXPECT_EQ(Registry::Instance().ConstantValue("FixtureOld", "kOld"), -1);
}

TEST_F(Loader, TheAppSubclassEventIsReachedFromPluginCode)
{
    Ref<MyFixture> mine = ClassRegistry::Instance().New<MyFixture>("MyFixture");
    EXPECT_EQ(FirePing(mine.Get(), 5), 105);
    Ref<Object> plain = ClassRegistry::Instance().New("FixtureNew");
    // A FixtureNew with no Ping implementation returns -1 from the plug-in's own fallback.
    EXPECT_EQ(FirePing(plain.Get(), 5), -1);

    auto destroyed = FixtureSymbol<intptr_t (*)()>("Alpha13.so", "FixtureDestroyed");
    intptr_t before = destroyed();
    mine.Reset();
    // Dropping the last reference runs the plug-in class's destructor once.
    EXPECT_EQ(destroyed(), before + 1);
}

TEST_F(Loader, ARaisedExceptionIsThrownAfterTheMemberReturns)
{
    Ref<Object> obj = ClassRegistry::Instance().New("FixtureNew");
    try {
        // The plug-in raises an OutOfBoundsException with this message, which is thrown once Fail
        // returns. ErrorNumber keeps its default of 0.
        Fail(obj.Get(), HostString::FromUTF8("index 9").Get());
        FAIL() << "no exception";
    } catch (const OutOfBoundsException& e) {
        EXPECT_EQ(e.Message(), "index 9");
        EXPECT_EQ(e.ErrorNumber(), 0);
    }
}

TEST_F(Loader, AMissingEntryRaisesOnCallNotAtStart)
{
    // A missing entry is only logged at fill time; it raises a RuntimeException naming its text
    // when it is called.
    EXPECT_TRUE(Logged("Plug-in entry not supplied: NoSuchPluginQXT.Nothing"));
    try {
        Missing();
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_NE(e.Message().find("NoSuchPluginQXT.Nothing"), std::string::npos);
    }
}

} // namespace
