/*
 * Tests how the registration code hands classes, modules and global methods to a FakeHost,
 * depending on the host version it reports. For layouts above 9 the host gets the static records
 * themselves, with the data size rounded up. For layout 9 the static record is rewritten in place:
 * only its first words go over, and its tables point at copies cut down to each record's leading
 * words. FakeHostTest's useHost and newHost pick a host and load the plug-in contents, and the
 * host keeps what each registration service received. Further tests cover event-function lookup,
 * its cached-only mode, and caching of found host services.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "FakeHost.h"
#include "HostService.h"
#include "HostVersion.h"
#include "Registration.h"

namespace {

// Do-nothing functions whose addresses fill the records' function words, so the tests can compare
// them with the words the host received.
void Constructor(REALobject) {}
void Destructor(REALobject) {}
void Method(REALobject) {}
std::intptr_t Getter(REALobject) { return 0; }
void Shared() {}
void Signal(REALobject, std::intptr_t) {}
void InstallHandler(REALstring) {}

// A class with something in every table, so each table's copy can be checked.
struct Sample {
    // One property with a getter and one plain field, both full-size records that the old layout
    // shortens.
    PropertyRecord properties[2] = {MakeProperty("Count", "Integer", &Getter), MakePlainField("Handle", "Integer", 8)};
    MethodRecord methods[2] = {MakeMethod(&Method, "Close"), MakeMethod(&Method, "Open")};
    // The host writes an identifier into each event record's kEventWordId when the class is
    // registered.
    EventRecord events[2] = {MakeEvent("Signal(n as integer)"), MakeEvent("GotException")};
    ConstantRecord constants[1] = {MakeConstant("kSignalDefault = 1")};
    MethodRecord shared[1] = {MakeMethod(&Shared, "ClearFlags")};
    // A declared data size of 12 makes the rounding to 16 visible in the registered record.
    ClassRecord record = MakeClassRecord({
        .name = "SampleQXT",
        .dataSize = 12,
        .constructor = &Constructor,
        .destructor = &Destructor,
        .properties = Table(properties),
        .methods = Table(methods),
        .events = Table(events),
        .constants = Table(constants),
        .sharedMethods = Table(shared),
    });
    // A single-entry class list; contents() points into this Sample, so the Sample must stay alive
    // and unmoved while registration is checked.
    ClassRecord* classes[1] = {&record};
    PluginContents contents() { return {.classes = classes, .classCount = 1}; }
};

// Reads a word of a registered record, such as the one at kClassWordMethods, as the table pointer
// it holds.
const REALword* TableAt(const std::vector<REALword>& words, int word)
{
    return reinterpret_cast<const REALword*>(words[static_cast<std::size_t>(word)]);
}

// Each record of a layout-9 table is the first keptWords of the record it was made from.
void ExpectPrefixCopies(const REALword* copy, const REALword* original, std::size_t count, std::size_t originalWords,
                        std::size_t keptWords)
{
    // The copy must exist and be a table of its own, not the original handed on.
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    // Copies are packed at keptWords per record while originals are spaced originalWords apart.
    // For methods, 6 words become 4, so record 1 starts at copy[4] but at original[6].
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t w = 0; w < keptWords; ++w)
            EXPECT_EQ(copy[i * keptWords + w], original[i * originalWords + w]) << "record " << i << " word " << w;
    }
}

using RegistrationTest = FakeHostTest;

// Each host version gives a layout: 2013.04 and later give 13, 2013.03 gives 12, 2013.0 gives 11,
// and 2012.0 to 2012.5 give 10. Anything earlier gives 9, and so do zero, NaN and no version at
// all.
TEST_F(RegistrationTest, LayoutFollowsTheHostVersion)
{
    const struct {
        std::optional<double> version;
        int layout;
    } cases[] = {
        {2016.04, 13},     {2013.04, 13}, {2013.03, 12},
        {2013.0, 11},      {2012.5, 10},  {2012.0, 10},
        {2011.4, 9},       {0.0, 9},      {std::numeric_limits<double>::quiet_NaN(), 9},
        {std::nullopt, 9},
    };
    for (const auto& c : cases) {
        // The announced layout and CurrentREALControlVersion must agree, so the plug-in's own code
        // works in the layout it told the host; -1 in a message marks the case without a version.
        useHost(c.version);
        EXPECT_EQ(host->announcedLayout(), c.layout) << c.version.value_or(-1);
        EXPECT_EQ(CurrentREALControlVersion(), c.layout);
    }
}

TEST_F(RegistrationTest, WithoutAnnouncementServiceTheLayoutIsStillChosen)
{
    newHost(2013.03).removeService("RegisterPluginVersion");
    host->load();
    // Without RegisterPluginVersion nothing is announced (0), but the layout is still worked out
    // from the version: 12 for 2013.03.
    EXPECT_EQ(host->announcedLayout(), 0);
    EXPECT_EQ(CurrentREALControlVersion(), 12);
}

TEST_F(RegistrationTest, NewLayoutHandsOverTheStaticRecordWithDataSizeRounded)
{
    Sample sample;
    useHost(2013.04, sample.contents());
    ASSERT_EQ(host->classes().size(), 1u);
    const auto& registered = host->classes()[0];
    // In the new layout the host receives the static record's own words, not a copy.
    EXPECT_EQ(registered.record, sample.record.words);
    ASSERT_EQ(registered.words.size(), std::size_t{kClassWordsNew});
    EXPECT_EQ(registered.words[kClassWordVersion], 13u);
    EXPECT_STREQ(reinterpret_cast<const char*>(registered.words[kClassWordName]), "SampleQXT");
    // A declared size of 12 is raised to 16.
    EXPECT_EQ(registered.words[kClassWordDataSize], 16u);
    // At registration the offset word is still 0; afterwards ClassDataOffset reports the offset
    // the host assigned.
    EXPECT_EQ(registered.words[kClassWordDataOffset], 0u);
    EXPECT_EQ(registered.words[kClassWordConstructor], AsWord(&Constructor));
    EXPECT_EQ(registered.words[kClassWordDestructor], AsWord(&Destructor));
    // Each table word points at the library's first record itself, with no copy made.
    EXPECT_EQ(TableAt(registered.words, kClassWordProperties), sample.properties[0].words);
    EXPECT_EQ(registered.words[kClassWordPropertyCount], 2u);
    EXPECT_EQ(TableAt(registered.words, kClassWordMethods), sample.methods[0].words);
    EXPECT_EQ(TableAt(registered.words, kClassWordEvents), sample.events[0].words);
    EXPECT_EQ(TableAt(registered.words, kClassWordConstants), sample.constants[0].words);
    EXPECT_EQ(registered.words[kClassWordFlags], 4u);
    EXPECT_EQ(TableAt(registered.words, kClassWordSharedMethods), sample.shared[0].words);
    EXPECT_EQ(ClassDataOffset(sample.record), FakeHost::kDataOffset);
    // The host wrote the event identifiers into the library's own records.
    EXPECT_NE(sample.events[0].words[kEventWordId], 0u);
}

TEST_F(RegistrationTest, DataSizeIsRaisedToAMultipleOf16)
{
    const struct {
        REALword declared, registered;
    } cases[] = {{0, 0}, {8, 16}, {12, 16}, {16, 16}, {17, 32}};
    for (const auto& c : cases) {
        // Each size is tried on a layout-13 host and on a host without a version (layout 9),
        // because both paths round.
        for (std::optional<double> version : {std::optional<double>{2016.04}, std::optional<double>{}}) {
            ClassRecord record = MakeClassRecord({.name = "SizedQXT", .dataSize = c.declared});
            ClassRecord* classes[] = {&record};
            useHost(version, {.classes = classes, .classCount = 1});
            ASSERT_EQ(host->classes().size(), 1u);
            EXPECT_EQ(host->classes()[0].words[kClassWordDataSize], c.registered) << c.declared;
        }
    }
}

TEST_F(RegistrationTest, OldLayoutRewritesTheStaticRecordWithShortenedTables)
{
    Sample sample;
    // Tables this system leaves empty, filled here to see that each is converted.
    PropertyRecord moreProperties[1] = {MakePlainField("Target", "Integer", 0)};
    // Reserved words 13 and 15 carry over unchanged. Words 16 and 17, set here to a property table
    // and its count, come back 0. The second property table is converted like the first.
    sample.record.words[kClassWordReserved13] = 13;
    sample.record.words[kClassWordReserved14] = 14;
    sample.record.words[kClassWordReserved15] = 15;
    sample.record.words[kClassWordReserved16] = reinterpret_cast<REALword>(moreProperties);
    sample.record.words[kClassWordReserved17] = 1;
    sample.record.words[kClassWordProperties2] = reinterpret_cast<REALword>(moreProperties);
    sample.record.words[kClassWordProperty2Count] = 1;
    // 2011.4 selects layout 9.
    useHost(2011.4, sample.contents());

    ASSERT_EQ(host->classes().size(), 1u);
    const auto& registered = host->classes()[0];
    // The host still gets the static record, but with its words rewritten in place.
    EXPECT_EQ(registered.record, sample.record.words);
    const std::vector<REALword>& w = registered.words;
    // Only the first kClassWordsOld words are handed over.
    ASSERT_EQ(w.size(), std::size_t{kClassWordsOld});
    EXPECT_EQ(w[kClassWordVersion], 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(w[kClassWordName]), "SampleQXT");
    EXPECT_EQ(w[kClassWordReserved2], 0u);
    EXPECT_EQ(w[kClassWordDataSize], 16u);
    EXPECT_EQ(w[kClassWordConstructor], AsWord(&Constructor));
    EXPECT_EQ(w[kClassWordDestructor], AsWord(&Destructor));
    // Properties are cut from 12 words to 10, methods from 6 to 4, and constants from 5 to 3;
    // counts pass unchanged.
    ExpectPrefixCopies(TableAt(w, kClassWordProperties), sample.properties[0].words, 2, 12, 10);
    EXPECT_EQ(w[kClassWordPropertyCount], 2u);
    ExpectPrefixCopies(TableAt(w, kClassWordMethods), sample.methods[0].words, 2, 6, 4);
    EXPECT_EQ(w[kClassWordMethodCount], 2u);
    EXPECT_EQ(w[kClassWordEventCount], 2u);
    EXPECT_EQ(w[kClassWordReserved13], 13u);
    EXPECT_EQ(w[kClassWordReserved15], 15u);
    EXPECT_EQ(w[kClassWordReserved16], 0u);
    EXPECT_EQ(w[kClassWordReserved17], 0u);
    ExpectPrefixCopies(TableAt(w, kClassWordConstants), sample.constants[0].words, 1, 5, 3);
    EXPECT_EQ(w[kClassWordFlags], 4u);
    ExpectPrefixCopies(TableAt(w, kClassWordProperties2), moreProperties[0].words, 1, 12, 10);
    EXPECT_EQ(w[kClassWordProperty2Count], 1u);
    ExpectPrefixCopies(TableAt(w, kClassWordSharedMethods), sample.shared[0].words, 1, 6, 4);
    // Words past the old layout's end are cleared in the static record itself.
    for (int i = kClassWordsOld; i < kClassWordsNew; ++i) EXPECT_EQ(sample.record.words[i], 0u) << "word " << i;
    EXPECT_EQ(ClassDataOffset(sample.record), FakeHost::kDataOffset);

    // Each static event record points at the two-word copy the host was given, which holds the
    // identifier the host wrote.
    const REALword* copies = TableAt(w, kClassWordEvents);
    for (std::size_t i = 0; i < 2; ++i) {
        const REALword* copy = copies + i * kEventWordsOld;
        // Reading kEventWordId from a static record gives the copy's address, while the identifier
        // itself sits in the copy.
        EXPECT_EQ(sample.events[i].words[kEventWordId], reinterpret_cast<REALword>(copy));
        EXPECT_EQ(copy[kEventWordDeclaration], sample.events[i].words[kEventWordDeclaration]);
        // The identifier is only required to be at least 101, not a particular value.
        EXPECT_GE(copy[kEventWordId], 101u);
    }
}

TEST_F(RegistrationTest, OldLayoutTablesThatAreNilOrEmptyStayNilWithTheirCount)
{
    MethodRecord methods[1] = {MakeMethod(&Method, "Close")};
    ClassRecord record = MakeClassRecord({.name = "EmptyQXT"});
    // A nil table with a nonzero count, and a filled table with a zero count.
    record.words[kClassWordProperties] = 0;
    record.words[kClassWordPropertyCount] = 3;
    record.words[kClassWordMethods] = reinterpret_cast<REALword>(methods);
    record.words[kClassWordMethodCount] = 0;
    ClassRecord* classes[] = {&record};
    // A host without a version takes the old layout.
    useHost(std::nullopt, {.classes = classes, .classCount = 1});
    ASSERT_EQ(host->classes().size(), 1u);
    const std::vector<REALword>& w = host->classes()[0].words;
    // Both tables end up nil. Property count 3 survives next to its nil table, while the method
    // table with count 0 is dropped to nil.
    EXPECT_EQ(w[kClassWordProperties], 0u);
    EXPECT_EQ(w[kClassWordPropertyCount], 3u);
    EXPECT_EQ(w[kClassWordMethods], 0u);
    EXPECT_EQ(w[kClassWordMethodCount], 0u);
    // Events were never set, so their table stays nil.
    EXPECT_EQ(w[kClassWordEvents], 0u);

    // FixProperties gives nullptr for a null table or a zero count, whatever the other argument
    // is.
    EXPECT_EQ(FixProperties(nullptr, 4), nullptr);
    EXPECT_EQ(FixProperties(record.words, 0), nullptr);
}

TEST_F(RegistrationTest, OldLayoutTableTooBigForTheHostLeavesTheClassUnregistered)
{
    PropertyRecord properties[1] = {MakePlainField("Handle", "Integer", 0)};
    ClassRecord record = MakeClassRecord({.name = "HugeQXT", .properties = Table(properties)});
    // One record more than fits in 0x80000000 bytes at the old property size. With 10 words of 8
    // bytes, that is 26843546 records of 80 bytes: 2147483680 bytes, just past 2^31.
    record.words[kClassWordPropertyCount] = 0x80000000u / (kPropertyWordsOld * sizeof(REALword)) + 1;
    // A copy kept to show that the refused class's record is left word for word unchanged.
    const ClassRecord before = record;
    ClassRecord* classes[] = {&record};
    // Stderr is captured to find the message that names the class.
    testing::internal::CaptureStderr();
    useHost(2011.4, {.classes = classes, .classCount = 1});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(host->classes().empty());
    EXPECT_EQ(std::memcmp(record.words, before.words, sizeof before.words), 0);
    EXPECT_NE(log.find("HugeQXT not registered"), std::string::npos) << log;
}

TEST_F(RegistrationTest, ModuleInBothLayouts)
{
    MethodRecord methods[2] = {MakeMethod(&Shared, "UnloadCompiler"), MakeMethod(&Shared, "isAvailable as boolean")};
    ConstantRecord constants[2] = {MakeConstant("kSuccess = 0"), MakeConstant("kDeviceNotFound = -1")};
    PropertyRecord properties[1] = {MakeProperty("LastError", "Integer", &Getter)};
    // Extra tables of 6-word and 7-word records, numbered so a shortened copy shows which words
    // were kept.
    REALword table8[6 * 2] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    REALword table10[7] = {1, 2, 3, 4, 5, 6, 7};
    const auto makeModule = [&] {
        ModuleRecord module = MakeModuleRecord({
            .name = "OpenCLQXT",
            .methods = Table(methods),
            .constants = Table(constants),
            .properties = Table(properties),
        });
        module.words[kModuleWordTable8] = reinterpret_cast<REALword>(table8);
        module.words[kModuleWordTable8Count] = 2;
        module.words[kModuleWordTable10] = reinterpret_cast<REALword>(table10);
        module.words[kModuleWordTable10Count] = 1;
        return module;
    };

    ModuleRecord current = makeModule();
    // On 2013.0 (layout 11) the module goes over as it is, and its static version word is set to
    // 11.
    useHost(2013.0, {.module = &current});
    ASSERT_EQ(host->modules().size(), 1u);
    EXPECT_EQ(host->modules()[0].record, current.words);
    EXPECT_EQ(host->modules()[0].words.size(), std::size_t{kModuleWordsNew});
    EXPECT_EQ(current.words[kModuleWordVersion], 11u);
    EXPECT_EQ(TableAt(host->modules()[0].words, kModuleWordMethods), methods[0].words);

    // A fresh record for the old host, since registering the first one wrote into it.
    ModuleRecord old = makeModule();
    useHost(2011.4, {.module = &old});
    ASSERT_EQ(host->modules().size(), 1u);
    const std::vector<REALword>& w = host->modules()[0].words;
    EXPECT_EQ(host->modules()[0].record, old.words);
    ASSERT_EQ(w.size(), std::size_t{kModuleWordsOld});
    EXPECT_EQ(w[kModuleWordVersion], 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(w[kModuleWordName]), "OpenCLQXT");
    // Methods keep 4 of 6 words, constants 3 of 5, properties 10 of 12, the Table8 records 4 of 6,
    // and the Table10 record 5 of 7.
    ExpectPrefixCopies(TableAt(w, kModuleWordMethods), methods[0].words, 2, 6, 4);
    EXPECT_EQ(w[kModuleWordMethodCount], 2u);
    ExpectPrefixCopies(TableAt(w, kModuleWordConstants), constants[0].words, 2, 5, 3);
    ExpectPrefixCopies(TableAt(w, kModuleWordProperties), properties[0].words, 1, 12, 10);
    ExpectPrefixCopies(TableAt(w, kModuleWordTable8), table8, 2, 6, 4);
    EXPECT_EQ(w[kModuleWordTable8Count], 2u);
    ExpectPrefixCopies(TableAt(w, kModuleWordTable10), table10, 1, 7, 5);
    // Words past the old module layout's end are cleared in the static record.
    for (int i = kModuleWordsOld; i < kModuleWordsNew; ++i) EXPECT_EQ(old.words[i], 0u) << "word " << i;
}

TEST_F(RegistrationTest, GlobalMethodPlacementByHostVersion)
{
    // From 2013.0 up to but not including 3000.0, the global method is wrapped in a generated
    // module. Earlier versions, 3000.0 and a missing version register it directly.
    const struct {
        std::optional<double> version;
        bool inModule;
    } cases[] = {
        {2013.0, true}, {2016.2, true}, {2999.9, true}, {2012.9, false}, {3000.0, false}, {std::nullopt, false},
    };
    const char* declaration = "InstallSystemExceptionHandlerQXT(Message as string = \"\")";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version.value_or(-1));
        MethodRecord method = MakeMethod(&InstallHandler, declaration);
        // A copy kept to show that the caller's method record is never changed, on either path.
        const MethodRecord original = method;
        useHost(c.version, {.globalMethod = &method, .globalMethodModulePart = "ExceptionHandler"});
        EXPECT_EQ(std::memcmp(method.words, original.words, sizeof method.words), 0);
        if (!c.inModule) {
            EXPECT_TRUE(host->modules().empty());
            ASSERT_EQ(host->methods().size(), 1u);
            EXPECT_EQ(host->methods()[0].record, method.words);
            // Direct registration hands over the caller's record, whose flags word is 4.
            EXPECT_EQ(host->methods()[0].words[kMethodWordFlags], 4u);
            continue;
        }
        EXPECT_TRUE(host->methods().empty());
        ASSERT_EQ(host->modules().size(), 1u);
        const std::vector<REALword>& module = host->modules()[0].words;
        ASSERT_EQ(module.size(), std::size_t{kModuleWordsNew});
        // The generated module carries the layout the host was told.
        EXPECT_EQ(module[kModuleWordVersion], static_cast<REALword>(host->announcedLayout()));
        // The module name is the given part followed by GlobalsQXT.
        EXPECT_STREQ(reinterpret_cast<const char*>(module[kModuleWordName]), "ExceptionHandlerGlobalsQXT");
        EXPECT_EQ(module[kModuleWordMethodCount], 1u);
        const REALword* copy = TableAt(module, kModuleWordMethods);
        // The module's method table is a copy with flags 0x14, not the caller's record with its 4.
        ASSERT_NE(copy, method.words);
        EXPECT_EQ(copy[kMethodWordFunction], AsWord(&InstallHandler));
        EXPECT_STREQ(reinterpret_cast<const char*>(copy[kMethodWordDeclaration]), declaration);
        EXPECT_EQ(copy[kMethodWordFlags], 0x14u);
        // Every word after the method count is 0, so the module holds no other table.
        for (int i = kModuleWordMethodCount + 1; i < kModuleWordsNew; ++i)
            EXPECT_EQ(module[static_cast<std::size_t>(i)], 0u) << "word " << i;
    }
}

TEST_F(RegistrationTest, RegistrationOrderIsGlobalMethodClassesModule)
{
    MethodRecord method = MakeMethod(&InstallHandler, "InstallQXT");
    ClassRecord first = MakeClassRecord({.name = "FirstQXT"});
    ClassRecord second = MakeClassRecord({.name = "SecondQXT"});
    ModuleRecord module = MakeModuleRecord({.name = "ModuleQXT"});
    ClassRecord* classes[] = {&first, &second};
    // On 2012.9 the global method stays outside any module, so all three registration services are
    // used.
    useHost(2012.9, {.globalMethod = &method, .classes = classes, .classCount = 2, .module = &module});
    ASSERT_EQ(host->classes().size(), 2u);
    // Classes reach the host in the order of the array.
    EXPECT_EQ(host->classes()[0].record, first.words);
    EXPECT_EQ(host->classes()[1].record, second.words);
    EXPECT_EQ(host->modules().size(), 1u);
    EXPECT_EQ(host->methods().size(), 1u);
}

TEST_F(RegistrationTest, MissingRegistrationServicesAreSkipped)
{
    Sample sample;
    ModuleRecord module = MakeModuleRecord({.name = "ModuleQXT"});
    MethodRecord method = MakeMethod(&InstallHandler, "InstallQXT");
    newHost(2016.04);
    // With no class, module or method service, loading goes on and registers nothing.
    for (const char* name : {"PluginRegisterClass", "PluginRegisterModule", "PluginRegisterMethod"})
        host->removeService(name);
    host->load({.globalMethod = &method, .classes = sample.classes, .classCount = 1, .module = &module});
    EXPECT_TRUE(host->classes().empty());
    EXPECT_TRUE(host->modules().empty());
    EXPECT_TRUE(host->methods().empty());
}

TEST_F(RegistrationTest, EventLookupInBothLayouts)
{
    // Run on a layout-13 host and on a host without a version, whose event records hold the copy's
    // address rather than an identifier.
    for (std::optional<double> version : {std::optional<double>{2016.04}, std::optional<double>{}}) {
        Sample sample;
        useHost(version, sample.contents());
        // Only the subclass implements Signal.
        host->defineSubclass("MySampleQXT", "SampleQXT");
        host->implementEvent("MySampleQXT", "Signal(n as integer)", reinterpret_cast<void*>(&Signal));
        REALobject implementing = host->makeObject("MySampleQXT");
        REALobject plain = host->makeObject("SampleQXT");
        // The subclass's handler is found. An event it does not implement, an object of the base
        // class, and a nil object each give nullptr.
        EXPECT_EQ(FindEventFunction(implementing, sample.events[0]), reinterpret_cast<void*>(&Signal));
        EXPECT_EQ(FindEventFunction(implementing, sample.events[1]), nullptr);
        EXPECT_EQ(FindEventFunction(plain, sample.events[0]), nullptr);
        EXPECT_EQ(FindEventFunction(nullptr, sample.events[0]), nullptr);
        host->release(implementing);
        host->release(plain);
    }
}

TEST_F(RegistrationTest, EventLookupForSignalHandlersUsesOnlyAnEarlierLookup)
{
    Sample sample;
    useHost(2016.04, sample.contents());
    host->implementEvent("SampleQXT", "GotException", reinterpret_cast<void*>(&Method));
    REALobject object = host->makeObject("SampleQXT");
    // CachedOnly never looks up GetEventInstance, so before any normal lookup it gives nullptr
    // even though the event is implemented.
    EXPECT_EQ(FindEventFunction(object, sample.events[1], ServiceLookup::CachedOnly), nullptr);
    EXPECT_EQ(host->lookups("GetEventInstance"), 0);
    // A normal call looks the service up once; after that, CachedOnly finds it in the cache.
    EXPECT_EQ(FindEventFunction(object, sample.events[1]), reinterpret_cast<void*>(&Method));
    EXPECT_EQ(FindEventFunction(object, sample.events[1], ServiceLookup::CachedOnly), reinterpret_cast<void*>(&Method));
    EXPECT_EQ(host->lookups("GetEventInstance"), 1);
    host->release(object);
}

TEST_F(RegistrationTest, FoundServicesAreCachedAndMissingOnesLookedUpAgain)
{
    // With RuntimeMsgBox removed, one service is found and one is not.
    host->removeService("RuntimeMsgBox");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(HostService<HostServiceId::LockString>(), nullptr);
        EXPECT_EQ(HostService<HostServiceId::MsgBox>(), nullptr);
    }
    // A found service is looked up once and then cached; a missing one is looked up again on each
    // call, 3 times in 3 calls.
    EXPECT_EQ(host->lookups("REALLockString"), 1);
    EXPECT_EQ(host->lookups("RuntimeMsgBox"), 3);
}

} // namespace
