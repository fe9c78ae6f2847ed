#include "FakeHost.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <sstream>

static_assert(std::endian::native == std::endian::little, "the fake host's UTF-16/32 are little-endian");

struct FakeHost::String {
    REALword words[kStringWords] = {}; // the handle points here
    const void* handle() const { return words; }
    std::vector<char> buffer;          // a leading byte, the text, a NUL
    int references = 1;
};

struct FakeHost::Object {
    // The handle points here; instance data lies at kDataOffset, as the host wrote into the
    // class records.
    alignas(16) unsigned char memory[kDataOffset + 256] = {};
    const void* handle() const { return memory; }
    std::string className;
    int references = 1;
    REALstring message = nullptr;
    bool messageSet = false;
    std::intptr_t errorNumber = -1;
};

struct FakeHost::Array {
    REALword words[kArrayWords] = {}; // the handle points here
    const void* handle() const { return words; }
    std::vector<REALword> elements;
    bool withStorage = true;

    void update()
    {
        words[kArrayWordCount] = elements.size();
        words[kArrayWordStorage] = withStorage ? reinterpret_cast<REALword>(elements.data()) : 0;
    }
};

namespace {

FakeHost* gCurrent = nullptr;

const char* IconvName(std::uint32_t encoding)
{
    switch (encoding) {
    case kREALEncodingMacRoman:
        return "MACINTOSH";
    case kREALEncodingISOLatin1:
        return "ISO-8859-1";
    case kREALEncodingWindowsLatin1:
        return "CP1252";
    case kREALEncodingASCII:
        return "ASCII";
    case kREALEncodingUTF16:
        return "UTF-16LE";
    case kREALEncodingUTF8:
        return "UTF-8";
    case kREALEncodingUTF32:
        return "UTF-32LE";
    default:
        return nullptr; // bytes without an encoding cannot be converted
    }
}

std::optional<std::string> Convert(const std::string& bytes, std::uint32_t from, std::uint32_t to)
{
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (fromName == nullptr || toName == nullptr)
        return std::nullopt;
    iconv_t cd = iconv_open(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in = bytes;
    std::string out(bytes.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

template <class Item>
Item* FindByHandle(const std::vector<std::unique_ptr<Item>>& items, const void* handle)
{
    for (const auto& item : items) {
        if (item->handle() == handle)
            return item.get();
    }
    return nullptr;
}

bool IsExceptionClass(const std::string& name)
{
    return name == "RuntimeException" || name == "NilObjectException" || name == "OutOfBoundsException"
        || name == "OutOfMemoryException" || name == "IllegalCastException";
}

} // namespace

// The host's services, as plain functions that reach the live FakeHost.
struct Services {
    static FakeHost& host() { return *gCurrent; }

    static double GetRBVersion() { return host().version_; }
    static void RegisterPluginVersion(int32_t layout) { host().announcedLayout_ = layout; }

    static void RegisterClass(REALword* record)
    {
        FakeHost& h = host();
        const bool old = record[kClassWordVersion] == kREALLayoutOld;
        h.registerRecord(h.classes_, record, old ? kClassWordsOld : kClassWordsNew);
        record[kClassWordDataOffset] = FakeHost::kDataOffset;
        auto* events = reinterpret_cast<REALword*>(record[kClassWordEvents]);
        const std::size_t stride = old ? kEventWordsOld : kEventWordsNew;
        for (REALword i = 0; events != nullptr && i < record[kClassWordEventCount]; ++i) {
            REALword* event = events + i * stride;
            event[kEventWordId] = h.nextEventId_++;
            h.eventDeclarations_[event[kEventWordId]] = reinterpret_cast<const char*>(event[kEventWordDeclaration]);
        }
        h.classRecords_[reinterpret_cast<const char*>(record[kClassWordName])] = record;
    }

    static void RegisterModule(REALword* record)
    {
        const bool old = record[kModuleWordVersion] == kREALLayoutOld;
        host().registerRecord(host().modules_, record, old ? kModuleWordsOld : kModuleWordsNew);
    }

    static void RegisterMethod(REALword* record)
    {
        const bool old = host().announcedLayout_ == kREALLayoutOld;
        host().registerRecord(host().methods_, record, old ? kMethodWordsOld : kMethodWordsNew);
    }

    static REALobject NewInstance(const char* className)
    {
        FakeHost& h = host();
        const std::string name = className;
        if (!IsExceptionClass(name) && !h.classRecords_.contains(name) && !h.superclasses_.contains(name))
            return nullptr;
        return h.makeObject(name);
    }

    static void* GetEventInstance(REALobject handle, REALword eventId)
    {
        FakeHost& h = host();
        FakeHost::Object* object = h.object(handle);
        const auto declaration = h.eventDeclarations_.find(eventId);
        if (object == nullptr || declaration == h.eventDeclarations_.end())
            return nullptr;
        for (const std::string& cls : h.lineage(object->className)) {
            const auto function = h.eventFunctions_.find({cls, declaration->second});
            if (function != h.eventFunctions_.end())
                return function->second;
        }
        return nullptr;
    }

    static void LockObject(REALobject object) { host().lock(object); }
    static void UnlockObject(REALobject object) { host().unlock(object); }
    static void LockString(REALstring string) { host().lock(string); }
    static void UnlockString(REALstring string) { host().unlock(string); }

    static REALstring BuildString(const void* data, intptr_t length)
    {
        const std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
        host().built_.push_back({bytes, kREALEncodingUnknown});
        return host().newString(bytes, kREALEncodingUnknown);
    }

    static REALstring BuildStringWithEncoding(const void* data, intptr_t length, uint32_t encoding)
    {
        const std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
        host().built_.push_back({bytes, encoding});
        return host().newString(bytes, encoding);
    }

    static void SetStringEncoding(REALstring handle, uint32_t encoding)
    {
        if (FakeHost::String* string = host().string(handle))
            string->words[kStringWordEncoding] = encoding;
    }

    static uint32_t GetStringEncoding(REALstring handle) { return host().encoding(handle); }

    static REALstring ConvertString(REALstring handle, uint32_t encoding)
    {
        if (host().string(handle) == nullptr)
            return nullptr;
        const auto converted = Convert(host().bytes(handle), host().encoding(handle), encoding);
        return converted ? host().newString(*converted, encoding) : nullptr;
    }

    static RBBoolean GetStringData(REALstring handle, uint32_t encoding, REALstringData* out)
    {
        FakeHost& h = host();
        if (h.string(handle) == nullptr)
            return 0;
        const auto converted = Convert(h.bytes(handle), h.encoding(handle), encoding);
        if (!converted)
            return 0;
        // Exactly the text, no NUL after it.
        const REALword id = h.nextStringData_++;
        std::vector<char>& data = h.stringData_[id];
        data.assign(converted->begin(), converted->end());
        out->data = data.empty() ? "" : data.data();
        out->length = data.size();
        out->host[0] = id;
        return 1;
    }

    static void DisposeStringData(REALstringData* data)
    {
        if (host().stringData_.erase(data->host[0]) == 0)
            host().fault("string data given back twice or never handed out");
    }

    static void RaiseException(REALobject exception)
    {
        FakeHost& h = host();
        h.lock(exception);
        if (h.pending_ != nullptr)
            h.unlock(h.pending_);
        h.pending_ = exception;
        ++h.raisedCount_;
    }

    static RBBoolean SetPropValueString(REALobject handle, const char* name, REALstring value)
    {
        FakeHost& h = host();
        FakeHost::Object* object = h.object(handle);
        if (object == nullptr || std::strcmp(name, "Message") != 0)
            return 0;
        if (value != nullptr)
            h.lock(value);
        if (object->message != nullptr)
            h.unlock(object->message);
        object->message = value;
        object->messageSet = true;
        return 1;
    }

    static RBBoolean SetPropValueInteger(REALobject handle, const char* name, intptr_t value)
    {
        FakeHost::Object* object = host().object(handle);
        if (object == nullptr || std::strcmp(name, "ErrorNumber") != 0)
            return 0;
        object->errorNumber = value;
        return 1;
    }

    static RBBoolean SetPropValueInt(REALobject handle, const char* name, int32_t value)
    {
        return SetPropValueInteger(handle, name, value);
    }

    static intptr_t UBound(REALarray handle)
    {
        FakeHost::Array* array = host().array(handle);
        return array != nullptr ? static_cast<intptr_t>(array->elements.size()) - 1 : -1;
    }

    static REALword ReadElement(REALarray handle, intptr_t index)
    {
        FakeHost& h = host();
        FakeHost::Array* array = h.array(handle);
        ++h.directReads_;
        if (array == nullptr || index < 0 || static_cast<std::size_t>(index) >= array->elements.size())
            return 0;
        const REALword element = array->elements[static_cast<std::size_t>(index)];
        h.changeElementReference(*array, element, +1);
        return element;
    }

    static REALstring ReadStringArray(REALstringArray array, intptr_t index)
    {
        return reinterpret_cast<REALstring>(ReadElement(array, index));
    }

    static REALobject ReadObjectArray(REALobjectArray array, intptr_t index)
    {
        return reinterpret_cast<REALobject>(ReadElement(array, index));
    }

    static REALarray CreateArray(int32_t elementType, intptr_t upperBound)
    {
        const std::size_t count = upperBound >= 0 ? static_cast<std::size_t>(upperBound) + 1 : 0;
        return host().makeArray(elementType, std::vector<REALword>(count, 0));
    }

    static void Insert(REALarray handle, intptr_t index, REALword value)
    {
        FakeHost& h = host();
        FakeHost::Array* array = h.array(handle);
        if (array == nullptr || index < 0 || static_cast<std::size_t>(index) > array->elements.size()) {
            h.fault("insert outside the array");
            return;
        }
        h.changeElementReference(*array, value, +1);
        array->elements.insert(array->elements.begin() + index, value);
        array->update();
    }

    static REALArrayInsertProc InsertProcFor(REALarray handle, int32_t elementType)
    {
        FakeHost::Array* array = host().array(handle);
        return array != nullptr && static_cast<int32_t>(array->words[kArrayWordElementType]) == elementType ? &Insert
                                                                                                              : nullptr;
    }
    static REALArrayInsertProc ObjectInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayObject); }
    static REALArrayInsertProc StringInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayString); }
    static REALArrayInsertProc IntegerInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayInteger); }
    static REALArrayInsertProc UInt64InsertProc(REALarray a) { return InsertProcFor(a, kREALArrayUInt64); }
    static REALArrayInsertProc AnyInsertProc(REALarray a) { return host().array(a) != nullptr ? &Insert : nullptr; }

    static void MsgBox(REALstring message) { host().messageBoxes_.push_back(host().bytes(message)); }

    static void* Resolve(const char* name)
    {
        FakeHost& h = host();
        ++h.lookups_[name];
        const auto service = h.services_.find(name);
        return service != h.services_.end() ? service->second : nullptr;
    }
};

FakeHost::FakeHost(std::optional<double> version)
{
    gCurrent = this;
    version_ = version.value_or(0.0);
    services_ = {
        {"REALGetRBVersion", reinterpret_cast<void*>(&Services::GetRBVersion)},
        {"RegisterPluginVersion", reinterpret_cast<void*>(&Services::RegisterPluginVersion)},
        {"PluginRegisterClass", reinterpret_cast<void*>(&Services::RegisterClass)},
        {"PluginRegisterModule", reinterpret_cast<void*>(&Services::RegisterModule)},
        {"PluginRegisterMethod", reinterpret_cast<void*>(&Services::RegisterMethod)},
        {"PluginNewInstance", reinterpret_cast<void*>(&Services::NewInstance)},
        {"GetEventInstance", reinterpret_cast<void*>(&Services::GetEventInstance)},
        {"REALLockObject", reinterpret_cast<void*>(&Services::LockObject)},
        {"REALUnlockObject", reinterpret_cast<void*>(&Services::UnlockObject)},
        {"REALLockString", reinterpret_cast<void*>(&Services::LockString)},
        {"REALUnlockString", reinterpret_cast<void*>(&Services::UnlockString)},
        {"REALBuildString", reinterpret_cast<void*>(&Services::BuildString)},
        {"REALBuildStringWithEncoding", reinterpret_cast<void*>(&Services::BuildStringWithEncoding)},
        {"REALSetStringEncoding", reinterpret_cast<void*>(&Services::SetStringEncoding)},
        {"REALGetStringEncoding", reinterpret_cast<void*>(&Services::GetStringEncoding)},
        {"REALConvertString", reinterpret_cast<void*>(&Services::ConvertString)},
        {"PluginGetStringData", reinterpret_cast<void*>(&Services::GetStringData)},
        {"PluginDisposeStringData", reinterpret_cast<void*>(&Services::DisposeStringData)},
        {"RuntimeRaiseException", reinterpret_cast<void*>(&Services::RaiseException)},
        {"REALSetPropValueString", reinterpret_cast<void*>(&Services::SetPropValueString)},
        {"REALSetPropValueInteger", reinterpret_cast<void*>(&Services::SetPropValueInteger)},
        {"REALSetPropValueInt", reinterpret_cast<void*>(&Services::SetPropValueInt)},
        {"RuntimeUBound", reinterpret_cast<void*>(&Services::UBound)},
        {"RuntimeDirectReadStringArray", reinterpret_cast<void*>(&Services::ReadStringArray)},
        {"RuntimeDirectReadObjectArray", reinterpret_cast<void*>(&Services::ReadObjectArray)},
        {"RuntimeArrayCreateSingleDimBoundedArray", reinterpret_cast<void*>(&Services::CreateArray)},
        {"PluginObjectArrayInsertProc", reinterpret_cast<void*>(&Services::ObjectInsertProc)},
        {"PluginStringArrayInsertProc", reinterpret_cast<void*>(&Services::StringInsertProc)},
        {"PluginIntegerArrayInsertProc", reinterpret_cast<void*>(&Services::IntegerInsertProc)},
        {"PluginUInt64ArrayInsertProc", reinterpret_cast<void*>(&Services::UInt64InsertProc)},
        {"RuntimeArrayDirectGetInsertProc", reinterpret_cast<void*>(&Services::AnyInsertProc)},
        {"RuntimeMsgBox", reinterpret_cast<void*>(&Services::MsgBox)},
    };
    if (!version)
        services_.erase("REALGetRBVersion");
}

FakeHost::~FakeHost()
{
    if (gCurrent == this)
        gCurrent = nullptr;
}

REALResolver FakeHost::resolver()
{
    return &Services::Resolve;
}

void FakeHost::load(const PluginContents& contents)
{
    PluginMain(resolver(), contents);
}

void FakeHost::removeService(const std::string& name)
{
    services_.erase(name);
}

int FakeHost::lookups(const std::string& name) const
{
    const auto count = lookups_.find(name);
    return count != lookups_.end() ? count->second : 0;
}

void FakeHost::fault(const std::string& what)
{
    faults_.push_back(what);
    ADD_FAILURE() << "fake host: " << what;
}

bool FakeHost::changeReferences(int* references, int delta, const char* kind)
{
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
    string->buffer.assign(bytes.size() + 2, '\0');
    std::memcpy(string->buffer.data() + 1, bytes.data(), bytes.size());
    string->words[kStringWordRefCount] = 1;
    string->words[kStringWordBuffer] = reinterpret_cast<REALword>(string->buffer.data());
    string->words[kStringWordCapacity] = bytes.size();
    string->words[kStringWordLength] = bytes.size();
    string->words[kStringWordEncoding] = encoding;
    strings_.push_back(std::move(string));
    return reinterpret_cast<REALstring>(strings_.back()->words);
}

REALstring FakeHost::makeString(const std::string& bytes, std::uint32_t encoding)
{
    return newString(bytes, encoding);
}

FakeHost::String* FakeHost::string(REALstring handle) const
{
    return FindByHandle(strings_, handle);
}

std::string FakeHost::bytes(REALstring handle) const
{
    const String* s = string(handle);
    return s != nullptr ? std::string(s->buffer.data() + 1, s->words[kStringWordLength]) : std::string();
}

std::uint32_t FakeHost::encoding(REALstring handle) const
{
    const String* s = string(handle);
    return s != nullptr ? static_cast<std::uint32_t>(s->words[kStringWordEncoding]) : std::uint32_t {kREALEncodingUnknown};
}

int FakeHost::liveStrings() const
{
    return static_cast<int>(std::count_if(strings_.begin(), strings_.end(), [](const auto& s) { return s->references > 0; }));
}

int FakeHost::references(REALstring handle) const
{
    const String* s = string(handle);
    return s != nullptr ? s->references : -1;
}

void FakeHost::lock(REALstring handle)
{
    String* s = string(handle);
    if (changeReferences(s != nullptr ? &s->references : nullptr, +1, "string"))
        s->words[kStringWordRefCount] = static_cast<REALword>(s->references);
}

void FakeHost::unlock(REALstring handle)
{
    String* s = string(handle);
    if (changeReferences(s != nullptr ? &s->references : nullptr, -1, "string"))
        s->words[kStringWordRefCount] = static_cast<REALword>(s->references);
}

void FakeHost::release(REALstring handle)
{
    unlock(handle);
}

// ---- objects ----

void FakeHost::defineSubclass(const std::string& className, const std::string& superclass)
{
    superclasses_[className] = superclass;
}

void FakeHost::implementEvent(const std::string& className, const std::string& declaration, void* function)
{
    eventFunctions_[{className, declaration}] = function;
}

REALobject FakeHost::makeObject(const std::string& className)
{
    auto object = std::make_unique<Object>();
    object->className = className;
    objects_.push_back(std::move(object));
    auto handle = reinterpret_cast<REALobject>(objects_.back()->memory);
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
    for (std::string cls = className; !cls.empty() && classes.size() < 16;) {
        classes.push_back(cls);
        const auto super = superclasses_.find(cls);
        cls = super != superclasses_.end() ? super->second : std::string();
    }
    return classes;
}

FakeHost::Object* FakeHost::object(REALobject handle) const
{
    return FindByHandle(objects_, handle);
}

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
    if (!changeReferences(o != nullptr ? &o->references : nullptr, -1, "object") || o->references > 0)
        return;
    // The last reference: subclass destructors first, as the host runs them.
    for (const std::string& cls : lineage(o->className)) {
        if (const auto record = classRecords_.find(cls); record != classRecords_.end()) {
            if (auto destructor = reinterpret_cast<ObjectHook>(record->second[kClassWordDestructor]))
                destructor(handle);
        }
    }
    if (o->message != nullptr)
        unlock(o->message);
    o->message = nullptr;
}

void FakeHost::release(REALobject handle)
{
    unlock(handle);
}

// ---- exceptions ----

std::optional<FakeHost::Raised> FakeHost::pending() const
{
    const Object* o = object(pending_);
    if (o == nullptr)
        return std::nullopt;
    Raised raised;
    raised.className = o->className;
    if (o->messageSet && o->message != nullptr)
        raised.message = bytes(o->message);
    raised.errorNumber = o->errorNumber;
    return raised;
}

// ---- arrays ----

REALarray FakeHost::makeArray(std::int32_t elementType, const std::vector<REALword>& elements, bool withStorage)
{
    auto array = std::make_unique<Array>();
    array->words[kArrayWordElementType] = static_cast<REALword>(elementType);
    array->withStorage = withStorage;
    for (REALword element : elements)
        changeElementReference(*array, element, +1);
    array->elements = elements;
    array->update();
    arrays_.push_back(std::move(array));
    return arrays_.back()->words;
}

FakeHost::Array* FakeHost::array(REALarray handle) const
{
    return FindByHandle(arrays_, handle);
}

void FakeHost::changeElementReference(const Array& array, REALword element, int delta)
{
    if (element == 0)
        return;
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
    list.push_back({record, std::vector<REALword>(record, record + words)});
}

::testing::AssertionResult FakeHost::referencesBalanced()
{
    if (pending_ != nullptr)
        unlock(pending_);
    pending_ = nullptr;
    for (auto& array : arrays_) {
        for (REALword element : array->elements)
            changeElementReference(*array, element, -1);
        array->elements.clear();
        array->update();
    }
    std::ostringstream left;
    for (const auto& string : strings_) {
        if (string->references != 0)
            left << " string \"" << std::string(string->buffer.data() + 1, string->words[kStringWordLength])
                 << "\" (" << string->references << ")";
    }
    for (const auto& object : objects_) {
        if (object->references != 0)
            left << " " << object->className << " object (" << object->references << ")";
    }
    if (!stringData_.empty())
        left << " " << stringData_.size() << " string data record(s)";
    for (const std::string& fault : faults_)
        left << " fault: " << fault;
    if (left.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "references left:" << left.str();
}

// ---- the fixture ----

FakeHost& FakeHostTest::newHost(std::optional<double> version)
{
    if (host) {
        EXPECT_TRUE(host->referencesBalanced());
    }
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
    EXPECT_TRUE(host->referencesBalanced());
    host.reset();
}
