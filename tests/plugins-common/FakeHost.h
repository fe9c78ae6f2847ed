// A small stand-in for the host that plug-in code runs in, for unit tests of plug-in code.
//
// It answers the resolver with its own services (any of which a test can remove), reports the
// version a test chooses, keeps strings, objects and arrays with reference counts, and records
// what the plug-in registered, raised and showed. One FakeHost is live at a time; its services
// reach it through a static pointer. referencesBalanced() tells whether every reference the
// plug-in code took was given back; a count driven below zero is recorded as a fault at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginMain.h"

class FakeHost {
public:
    // The version "REALGetRBVersion" reports; nullopt removes that service.
    explicit FakeHost(std::optional<double> version = 2016.04);
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    static REALResolver resolver();
    // Loads the plug-in code: PluginMain with this host's resolver.
    void load(const PluginContents& contents = {});
    void removeService(const std::string& name);
    int lookups(const std::string& name) const;

    // ---- strings: each made or returned string carries one reference for the test ----
    REALstring makeString(const std::string& bytes, std::uint32_t encoding);
    std::string bytes(REALstring string) const;
    std::uint32_t encoding(REALstring string) const;
    int references(REALstring string) const;
    void release(REALstring string);
    int liveStrings() const;
    // Every string the host built for the plug-in ("REALBuildString*"), in order, with the
    // encoding it was built with (kREALEncodingUnknown from "REALBuildString").
    struct Built {
        std::string bytes;
        std::uint32_t encoding;
    };
    const std::vector<Built>& built() const { return built_; }
    int stringDataOutstanding() const { return static_cast<int>(stringData_.size()); }

    // ---- objects ----
    // Objects of a registered class (or of a subclass defined here) run its constructor when made
    // and its destructor when their last reference goes.
    void defineSubclass(const std::string& className, const std::string& superclass);
    REALobject makeObject(const std::string& className);
    std::string className(REALobject object) const;
    int references(REALobject object) const;
    void release(REALobject object);
    // Makes objects of className answer GetEventInstance for the event declared so with function.
    void implementEvent(const std::string& className, const std::string& declaration, void* function);

    // ---- exceptions ----
    struct Raised {
        std::string className;
        std::optional<std::string> message; // nullopt: no Message was set, or it was nil
        std::intptr_t errorNumber = -1;
    };
    // What "RuntimeRaiseException" was last given, if anything.
    std::optional<Raised> pending() const;
    int raisedCount() const { return raisedCount_; }

    // ---- arrays (kept by the host until it goes) ----
    // An object or string array holding elements (the array takes its own references).
    // withStorage false hides the element storage (word 7 nil).
    REALarray makeArray(std::int32_t elementType, const std::vector<REALword>& elements, bool withStorage = true);
    int directReads() const { return directReads_; }

    // ---- registrations ----
    int announcedLayout() const { return announcedLayout_; }
    struct Registered {
        REALword* record;            // what the plug-in handed over
        std::vector<REALword> words; // its words at that moment, as many as the layout has
    };
    const std::vector<Registered>& classes() const { return classes_; }
    const std::vector<Registered>& modules() const { return modules_; }
    const std::vector<Registered>& methods() const { return methods_; }
    // The data offset the host writes into word 4 of each class record.
    static constexpr REALword kDataOffset = 48;

    // Message boxes shown, as text.
    const std::vector<std::string>& messageBoxes() const { return messageBoxes_; }

    // Drops the host's own references (pending exception, array elements), then checks that no
    // string or object is left referenced and no string data is outstanding. Call once, last.
    ::testing::AssertionResult referencesBalanced();
    // Faults seen so far: unknown handles, references driven below zero.
    const std::vector<std::string>& faults() const { return faults_; }

    struct String;
    struct Object;
    struct Array;

private:
    friend struct Services;
    static std::map<std::string, void*> serviceTable();
    static FakeHost* current_; // the live host, which the services reach
    String* string(REALstring handle) const;
    Object* object(REALobject handle) const;
    Array* array(REALarray handle) const;
    REALstring newString(const std::string& bytes, std::uint32_t encoding);
    void lock(REALstring handle);
    void unlock(REALstring handle);
    void lock(REALobject handle);
    void unlock(REALobject handle);
    // Locks (delta +1) or unlocks (-1) an element of a string or object array.
    void changeElementReference(const Array& array, REALword element, int delta);
    void registerRecord(std::vector<Registered>& list, REALword* record, std::size_t words);
    void fault(const std::string& what);
    // Applies delta to a live count; a missing or dead one is a fault.
    bool changeReferences(int* references, int delta, const char* kind);
    // className and its superclasses, nearest first.
    std::vector<std::string> lineage(const std::string& className) const;

    std::map<std::string, void*> services_;
    std::map<std::string, int> lookups_;
    double version_ = 0.0;
    std::vector<std::unique_ptr<String>> strings_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<Array>> arrays_;
    std::map<REALword, std::vector<char>> stringData_;
    REALword nextStringData_ = 1;
    std::vector<Built> built_;
    std::map<std::string, REALword*> classRecords_; // registered classes; nil for the host's own
    std::map<std::string, std::string> superclasses_;
    std::map<REALword, std::string> eventDeclarations_;
    REALword nextEventId_ = 101;
    std::map<std::pair<std::string, std::string>, void*> eventFunctions_;
    REALobject pending_ = nullptr;
    int raisedCount_ = 0;
    int directReads_ = 0;
    int announcedLayout_ = 0;
    std::vector<Registered> classes_;
    std::vector<Registered> modules_;
    std::vector<Registered> methods_;
    std::vector<std::string> messageBoxes_;
    std::vector<std::string> faults_;
};

// A test with a live FakeHost that has loaded the plug-in code (version 2016.04 unless the test
// asks for another); it fails when the plug-in code leaves references unbalanced.
class FakeHostTest : public ::testing::Test {
protected:
    void SetUp() override { useHost(2016.04); }
    void TearDown() override;
    // Replaces the host by one reporting version (nullopt: none) and loads contents into it.
    FakeHost& useHost(std::optional<double> version, const PluginContents& contents = {});
    // The same without loading, so services can be removed first.
    FakeHost& newHost(std::optional<double> version);

    std::unique_ptr<FakeHost> host;
};
