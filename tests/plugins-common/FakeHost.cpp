/*
 * Stands in for the plug-in host in unit tests. The resolver hands out service functions that
 * reach the one live FakeHost through current_, and those services create and count strings,
 * objects and arrays kept in its vectors. Nothing is ever removed from those vectors, so a dead
 * handle can still be found and a second unlock of it is reported. referencesBalanced() first
 * drops the host's own references and then lists every count left non-zero, every outstanding
 * string data record and every fault. FakeHostTest checks that balance before replacing a host and
 * again at tear-down.
 */
#include "FakeHost.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

#include "FakeHostItems.h"

// IconvName names the UTF-16 and UTF-32 conversions as little-endian, so native words and
// converted text agree only on little-endian machines.
static_assert(std::endian::native == std::endian::little, "the fake host's UTF-16/32 are little-endian");

FakeHost* FakeHost::current_ = nullptr;

FakeHost::FakeHost(std::optional<double> version)
{
    // The newest host takes over the services; an older host still alive is no longer reached by
    // them.
    current_ = this;
    version_ = version.value_or(0.0);
    services_ = serviceTable();
    // Without a version, a plug-in looking up "REALGetRBVersion" gets nullptr, as from a host too
    // old to have it.
    if (!version) services_.erase("REALGetRBVersion");
}

FakeHost::~FakeHost()
{
    // Clears the pointer only if no newer host has already taken it over.
    if (current_ == this) current_ = nullptr;
}

void FakeHost::load(const PluginContents& contents) { PluginMain(resolver(), contents); }

void FakeHost::removeService(const std::string& name) { services_.erase(name); }

int FakeHost::lookups(const std::string& name) const
{
    const auto count = lookups_.find(name);
    // Names never looked up count 0.
    return count != lookups_.end() ? count->second : 0;
}

void FakeHost::fault(const std::string& what)
{
    faults_.push_back(what);
    // Non-fatal gtest failure, so the test keeps running; the fault also makes
    // referencesBalanced() fail later.
    ADD_FAILURE() << "fake host: " << what;
}

bool FakeHost::changeReferences(int* references, int delta, const char* kind)
{
    // A count of zero means the item is dead. Example: a string made with 1, unlocked to 0, then
    // unlocked again is reported as "unlock of a string that is not alive", and its count stays 0
    // rather than going to -1.
    if (references == nullptr || *references == 0) {
        fault(std::string(delta > 0 ? "lock" : "unlock") + " of a " + kind + " that is not alive");
        return false;
    }
    *references += delta;
    return true;
}

// ---- strings ----

REALstring FakeHost::newString(const std::string& bytes, std::uint32_t encoding)
{
    auto string = std::make_unique<String>();
    // Buffer layout is one leading byte, the text, then a NUL. "abc" gives 5 bytes, and the buffer
    // word points at the leading byte.
    string->buffer.assign(bytes.size() + 2, '\0');
    std::memcpy(string->buffer.data() + 1, bytes.data(), bytes.size());
    // The count word mirrors the references field, and lock and unlock keep the two in step.
    string->words[kStringWordRefCount] = 1;
    string->words[kStringWordBuffer] = reinterpret_cast<REALword>(string->buffer.data());
    string->words[kStringWordCapacity] = bytes.size();
    string->words[kStringWordLength] = bytes.size();
    string->words[kStringWordEncoding] = encoding;
    strings_.push_back(std::move(string));
    // The handle is the address of the words array, which is what FindByHandle compares against.
    return reinterpret_cast<REALstring>(strings_.back()->words);
}

REALstring FakeHost::makeString(const std::string& bytes, std::uint32_t encoding) { return newString(bytes, encoding); }

FakeHost::String* FakeHost::string(REALstring handle) const { return FindByHandle(strings_, handle); }

std::string FakeHost::bytes(REALstring handle) const
{
    const String* s = string(handle);
    // Skips the leading byte and reads exactly the length word's bytes; an unknown handle yields
    // an empty string.
    return s != nullptr ? std::string(s->buffer.data() + 1, s->words[kStringWordLength]) : std::string();
}

std::uint32_t FakeHost::encoding(REALstring handle) const
{
    const String* s = string(handle);
    return s != nullptr ? static_cast<std::uint32_t>(s->words[kStringWordEncoding])
                        : std::uint32_t{kREALEncodingUnknown};
}

int FakeHost::liveStrings() const
{
    // Strings are never erased, so dead ones (count 0) stay in the vector and are left out here.
    return static_cast<int>(
        std::count_if(strings_.begin(), strings_.end(), [](const auto& s) { return s->references > 0; }));
}

int FakeHost::references(REALstring handle) const
{
    const String* s = string(handle);
    // -1 separates an unknown handle from a known but dead string (0).
    return s != nullptr ? s->references : -1;
}

void FakeHost::lock(REALstring handle)
{
    String* s = string(handle);
    // The count word is updated only when the change was accepted, so a faulty unlock leaves it as
    // it was.
    if (changeReferences(s != nullptr ? &s->references : nullptr, +1, "string"))
        s->words[kStringWordRefCount] = static_cast<REALword>(s->references);
}

void FakeHost::unlock(REALstring handle)
{
    String* s = string(handle);
    if (changeReferences(s != nullptr ? &s->references : nullptr, -1, "string"))
        s->words[kStringWordRefCount] = static_cast<REALword>(s->references);
}

// Gives back the reference the test got from makeString or from a plug-in call.
void FakeHost::release(REALstring handle) { unlock(handle); }

// ---- objects ----

void FakeHost::defineSubclass(const std::string& className, const std::string& superclass)
{
    superclasses_[className] = superclass;
}

void FakeHost::implementEvent(const std::string& className, const std::string& declaration, void* function)
{
    // Keyed by class and declaration text, which GetEventInstance matches against the declaration
    // of a registered event.
    eventFunctions_[{className, declaration}] = function;
}

REALobject FakeHost::makeObject(const std::string& className)
{
    auto object = std::make_unique<Object>();
    object->className = className;
    objects_.push_back(std::move(object));
    auto handle = reinterpret_cast<REALobject>(objects_.back()->memory);
    // Runs the constructor of every class in the lineage that has a class record, starting with
    // className itself. Classes known only through defineSubclass or built into the host have no
    // record and are skipped, as is a record whose constructor word is zero.
    for (const std::string& cls : lineage(className)) {
        if (const auto record = classRecords_.find(cls); record != classRecords_.end()) {
            if (auto constructor = reinterpret_cast<ObjectHook>(record->second[kClassWordConstructor]))
                constructor(handle);
        }
    }
    return handle;
}

std::vector<std::string> FakeHost::lineage(const std::string& className) const
{
    std::vector<std::string> classes;
    // The cap of 16 ends the walk even if defineSubclass made a cycle. Example: after
    // defineSubclass("B", "A"), lineage("B") is {"B", "A"}.
    for (std::string cls = className; !cls.empty() && classes.size() < 16;) {
        classes.push_back(cls);
        const auto super = superclasses_.find(cls);
        cls = super != superclasses_.end() ? super->second : std::string();
    }
    return classes;
}

FakeHost::Object* FakeHost::object(REALobject handle) const { return FindByHandle(objects_, handle); }

std::string FakeHost::className(REALobject handle) const
{
    const Object* o = object(handle);
    return o != nullptr ? o->className : std::string();
}

int FakeHost::references(REALobject handle) const
{
    const Object* o = object(handle);
    return o != nullptr ? o->references : -1;
}

void FakeHost::lock(REALobject handle)
{
    Object* o = object(handle);
    changeReferences(o != nullptr ? &o->references : nullptr, +1, "object");
}

void FakeHost::unlock(REALobject handle)
{
    Object* o = object(handle);
    // Returns unless this unlock was accepted and took the count to zero. Short-circuiting keeps o
    // from being read when it is null.
    if (!changeReferences(o != nullptr ? &o->references : nullptr, -1, "object") || o->references > 0) return;
    // The last reference: subclass destructors first, as the host runs them.
    for (const std::string& cls : lineage(o->className)) {
        if (const auto record = classRecords_.find(cls); record != classRecords_.end()) {
            if (auto destructor = reinterpret_cast<ObjectHook>(record->second[kClassWordDestructor]))
                destructor(handle);
        }
    }
    // The Message string reference taken by SetPropValueString is given back with the object's
    // last reference.
    if (o->message != nullptr) unlock(o->message);
    o->message = nullptr;
}

void FakeHost::release(REALobject handle) { unlock(handle); }

// ---- exceptions ----

std::optional<FakeHost::Raised> FakeHost::pending() const
{
    // No exception raised means pending_ is null, which matches no object.
    const Object* o = object(pending_);
    if (o == nullptr) return std::nullopt;
    Raised raised;
    raised.className = o->className;
    // Message stays nullopt when it was never set or was set to nil.
    if (o->messageSet && o->message != nullptr) raised.message = bytes(o->message);
    raised.errorNumber = o->errorNumber;
    return raised;
}

// ---- arrays ----

REALarray FakeHost::makeArray(std::int32_t elementType, const std::vector<REALword>& elements, bool withStorage)
{
    auto array = std::make_unique<Array>();
    array->words[kArrayWordElementType] = static_cast<REALword>(elementType);
    array->withStorage = withStorage;
    // Elements are locked before being stored. Zero elements and elements of types other than
    // string and object are not counted.
    for (REALword element : elements) changeElementReference(*array, element, +1);
    array->elements = elements;
    // update() runs after the assignment because the storage word must point at the vector's
    // current data.
    array->update();
    arrays_.push_back(std::move(array));
    return arrays_.back()->words;
}

FakeHost::Array* FakeHost::array(REALarray handle) const { return FindByHandle(arrays_, handle); }

void FakeHost::changeElementReference(const Array& array, REALword element, int delta)
{
    if (element == 0) return;
    if (array.words[kArrayWordElementType] == kREALArrayString) {
        const auto string = reinterpret_cast<REALstring>(element);
        delta > 0 ? lock(string) : unlock(string);
    } else if (array.words[kArrayWordElementType] == kREALArrayObject) {
        const auto object = reinterpret_cast<REALobject>(element);
        delta > 0 ? lock(object) : unlock(object);
    }
}

// ---- registrations and balance ----

void FakeHost::registerRecord(std::vector<Registered>& list, REALword* record, std::size_t words)
{
    // A copy of the words as they were at registration, taken before RegisterClass writes the data
    // offset and event ids into the live record.
    list.push_back({record, std::vector<REALword>(record, record + words)});
}

::testing::AssertionResult FakeHost::referencesBalanced()
{
    // The host's own references go first, so only the plug-in's and the test's remain to be
    // checked.
    if (pending_ != nullptr) unlock(pending_);
    pending_ = nullptr;
    for (auto& array : arrays_) {
        for (REALword element : array->elements) changeElementReference(*array, element, -1);
        array->elements.clear();
        array->update();
    }
    std::ostringstream left;
    for (const auto& string : strings_) {
        if (string->references != 0)
            left << " string \"" << std::string(string->buffer.data() + 1, string->words[kStringWordLength]) << "\" ("
                 << string->references << ")";
    }
    for (const auto& object : objects_) {
        if (object->references != 0) left << " " << object->className << " object (" << object->references << ")";
    }
    if (!stringData_.empty()) left << " " << stringData_.size() << " string data record(s)";
    // Faults fail the check even when every count has come back to zero.
    for (const std::string& fault : faults_) left << " fault: " << fault;
    if (left.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "references left:" << left.str();
}

// ---- the fixture ----

FakeHost& FakeHostTest::newHost(std::optional<double> version)
{
    if (host) {
        // The replaced host must balance too; its leaks would otherwise go unseen.
        EXPECT_TRUE(host->referencesBalanced());
    }
    // Resetting first destroys the old host before the new one takes current_.
    host.reset();
    host = std::make_unique<FakeHost>(version);
    return *host;
}

FakeHost& FakeHostTest::useHost(std::optional<double> version, const PluginContents& contents)
{
    newHost(version).load(contents);
    return *host;
}

void FakeHostTest::TearDown()
{
    // Dereferences host unconditionally, so every test using this fixture must still have a host.
    EXPECT_TRUE(host->referencesBalanced());
    host.reset();
}
