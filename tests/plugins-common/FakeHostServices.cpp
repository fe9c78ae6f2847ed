// The fake host's services: plain functions that the resolver hands out, reaching the live host.

#include <cstring>
#include <iconv.h>

#include "FakeHostItems.h"

namespace {

// Maps host encodings to iconv names; an unknown encoding yields nullptr.
const char* IconvName(std::uint32_t encoding)
{
    switch (encoding) {
    case kREALEncodingMacRoman: return "MACINTOSH";
    case kREALEncodingISOLatin1: return "ISO-8859-1";
    case kREALEncodingWindowsLatin1: return "CP1252";
    case kREALEncodingASCII: return "ASCII";
    case kREALEncodingUTF16: return "UTF-16LE";
    case kREALEncodingUTF8: return "UTF-8";
    case kREALEncodingUTF32: return "UTF-32LE";
    default: return nullptr; // bytes without an encoding cannot be converted
    }
}

// Converts with a single iconv call. Unknown encodings, a conversion iconv cannot open, and
// invalid or unconvertible input all give nullopt.
std::optional<std::string> Convert(const std::string& bytes, std::uint32_t from, std::uint32_t to)
{
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (fromName == nullptr || toName == nullptr) return std::nullopt;
    iconv_t cd = iconv_open(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // iconv takes a non-const char**, so the input is copied.
    std::string in = bytes;
    // Leaves room for four output bytes per input byte plus 16. Example: "hé" in UTF-8 (3 bytes)
    // gets a 28-byte buffer; converting it to UTF-16LE writes 4 bytes and leaves 24.
    std::string out(bytes.size() * 4 + 16, '\0');
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    // Keeps only the bytes written: 28 - 24 = 4 in that example.
    out.resize(out.size() - outLeft);
    return out;
}

bool IsExceptionClass(const std::string& name)
{
    // Instances of these can be made without any registration.
    return name == "RuntimeException" || name == "NilObjectException" || name == "OutOfBoundsException" ||
           name == "OutOfMemoryException" || name == "IllegalCastException";
}

} // namespace

// The host's services, as plain functions that reach the live FakeHost.
struct Services {
    // Requires a live host; with none, current_ is null.
    static FakeHost& host() { return *FakeHost::current_; }

    // Reachable only when the host was given a version, since otherwise this service is removed.
    static double GetRBVersion() { return host().version_; }
    // The layout stored here decides the record size in RegisterMethod.
    static void RegisterPluginVersion(int32_t layout) { host().announcedLayout_ = layout; }

    static void RegisterClass(REALword* record)
    {
        FakeHost& h = host();
        // The record's own version word picks the old or new layout, and with it the snapshot size
        // and the event stride.
        const bool old = record[kClassWordVersion] == kREALLayoutOld;
        h.registerRecord(h.classes_, record, old ? kClassWordsOld : kClassWordsNew);
        // Written after the snapshot, so classes() shows the plug-in's own value in this word.
        record[kClassWordDataOffset] = FakeHost::kDataOffset;
        auto* events = reinterpret_cast<REALword*>(record[kClassWordEvents]);
        const std::size_t stride = old ? kEventWordsOld : kEventWordsNew;
        // Event ids count up from 101 across all classes. Each id maps to its declaration text for
        // GetEventInstance, and a null events word skips the loop.
        for (REALword i = 0; events != nullptr && i < record[kClassWordEventCount]; ++i) {
            REALword* event = events + i * stride;
            event[kEventWordId] = h.nextEventId_++;
            h.eventDeclarations_[event[kEventWordId]] = reinterpret_cast<const char*>(event[kEventWordDeclaration]);
        }
        // Keyed by the class name string; registering the same name again replaces the record.
        h.classRecords_[reinterpret_cast<const char*>(record[kClassWordName])] = record;
    }

    static void RegisterModule(REALword* record)
    {
        const bool old = record[kModuleWordVersion] == kREALLayoutOld;
        host().registerRecord(host().modules_, record, old ? kModuleWordsOld : kModuleWordsNew);
    }

    static void RegisterMethod(REALword* record)
    {
        // Method records carry no version word, so the layout announced through
        // RegisterPluginVersion decides their size.
        const bool old = host().announcedLayout_ == kREALLayoutOld;
        host().registerRecord(host().methods_, record, old ? kMethodWordsOld : kMethodWordsNew);
    }

    static REALobject NewInstance(const char* className)
    {
        FakeHost& h = host();
        const std::string name = className;
        // Unknown class names yield nullptr instead of an object.
        if (!IsExceptionClass(name) && !h.classRecords_.contains(name) && !h.superclasses_.contains(name))
            return nullptr;
        return h.makeObject(name);
    }

    static void* GetEventInstance(REALobject handle, REALword eventId)
    {
        FakeHost& h = host();
        FakeHost::Object* object = h.object(handle);
        const auto declaration = h.eventDeclarations_.find(eventId);
        if (object == nullptr || declaration == h.eventDeclarations_.end()) return nullptr;
        // Searches nearest class first, so a function given for a subclass wins over one given for
        // its superclass.
        for (const std::string& cls : h.lineage(object->className)) {
            const auto function = h.eventFunctions_.find({cls, declaration->second});
            if (function != h.eventFunctions_.end()) return function->second;
        }
        return nullptr;
    }

    static void LockObject(REALobject object) { host().lock(object); }
    static void UnlockObject(REALobject object) { host().unlock(object); }
    static void LockString(REALstring string) { host().lock(string); }
    static void UnlockString(REALstring string) { host().unlock(string); }

    static REALstring BuildString(const void* data, intptr_t length)
    {
        // Length is cast to size_t, so it must not be negative.
        const std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(length));
        // The plug-in receives a string with one reference, which it must unlock for the counts to
        // balance.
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
        // Changes only the label, not the bytes; unknown handles are ignored.
        if (FakeHost::String* string = host().string(handle)) string->words[kStringWordEncoding] = encoding;
    }

    static uint32_t GetStringEncoding(REALstring handle) { return host().encoding(handle); }

    static REALstring ConvertString(REALstring handle, uint32_t encoding)
    {
        // The result is a new string with one reference in the target encoding, and the source is
        // left untouched; an unknown handle or a failed conversion gives nullptr.
        if (host().string(handle) == nullptr) return nullptr;
        const auto converted = Convert(host().bytes(handle), host().encoding(handle), encoding);
        return converted ? host().newString(*converted, encoding) : nullptr;
    }

    static RBBoolean GetStringData(REALstring handle, uint32_t encoding, REALstringData* out)
    {
        FakeHost& h = host();
        if (h.string(handle) == nullptr) return 0;
        const auto converted = Convert(h.bytes(handle), h.encoding(handle), encoding);
        if (!converted) return 0;
        // Exactly the text, no NUL after it.
        const REALword id = h.nextStringData_++;
        std::vector<char>& data = h.stringData_[id];
        data.assign(converted->begin(), converted->end());
        // An empty vector's data() may be null, so an empty result points at a literal instead.
        out->data = data.empty() ? "" : data.data();
        out->length = data.size();
        out->host[0] = id;
        return 1;
    }

    static void DisposeStringData(REALstringData* data)
    {
        // erase returns 0 when the id is not outstanding.
        if (host().stringData_.erase(data->host[0]) == 0)
            host().fault("string data given back twice or never handed out");
    }

    static void RaiseException(REALobject exception)
    {
        FakeHost& h = host();
        // Locking the new exception before unlocking the old one keeps an object raised twice
        // alive. Example: count 1, lock to 2, unlock the same pending object back to 1.
        h.lock(exception);
        if (h.pending_ != nullptr) h.unlock(h.pending_);
        h.pending_ = exception;
        ++h.raisedCount_;
    }

    static RBBoolean SetPropValueString(REALobject handle, const char* name, REALstring value)
    {
        FakeHost& h = host();
        FakeHost::Object* object = h.object(handle);
        if (object == nullptr || std::strcmp(name, "Message") != 0) return 0;
        // The same lock-before-unlock order keeps a Message reassigned to the same string alive;
        // nil is accepted and still counts as set.
        if (value != nullptr) h.lock(value);
        if (object->message != nullptr) h.unlock(object->message);
        object->message = value;
        object->messageSet = true;
        return 1;
    }

    static RBBoolean SetPropValueInteger(REALobject handle, const char* name, intptr_t value)
    {
        FakeHost::Object* object = host().object(handle);
        // Only ErrorNumber is accepted; any other name returns 0.
        if (object == nullptr || std::strcmp(name, "ErrorNumber") != 0) return 0;
        object->errorNumber = value;
        return 1;
    }

    static RBBoolean SetPropValueInt(REALobject handle, const char* name, int32_t value)
    {
        // The 32-bit value widens to intptr_t and takes the same path.
        return SetPropValueInteger(handle, name, value);
    }

    static intptr_t UBound(REALarray handle)
    {
        FakeHost::Array* array = host().array(handle);
        // An empty array and an unknown handle both give -1.
        return array != nullptr ? static_cast<intptr_t>(array->elements.size()) - 1 : -1;
    }

    static REALword ReadElement(REALarray handle, intptr_t index)
    {
        FakeHost& h = host();
        FakeHost::Array* array = h.array(handle);
        // Counted for every call, including ones that fail.
        ++h.directReads_;
        // An out-of-range index returns 0 without a fault.
        if (array == nullptr || index < 0 || static_cast<std::size_t>(index) >= array->elements.size()) return 0;
        const REALword element = array->elements[static_cast<std::size_t>(index)];
        // A string or object element comes back with a new reference that the caller must unlock.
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
        // Example: upperBound 2 gives 3 zero elements; a negative upperBound gives an empty array.
        const std::size_t count = upperBound >= 0 ? static_cast<std::size_t>(upperBound) + 1 : 0;
        return host().makeArray(elementType, std::vector<REALword>(count, 0));
    }

    static void Insert(REALarray handle, intptr_t index, REALword value)
    {
        FakeHost& h = host();
        FakeHost::Array* array = h.array(handle);
        // index equal to the size appends; anything beyond is a fault.
        if (array == nullptr || index < 0 || static_cast<std::size_t>(index) > array->elements.size()) {
            h.fault("insert outside the array");
            return;
        }
        h.changeElementReference(*array, value, +1);
        array->elements.insert(array->elements.begin() + index, value);
        // Insertion may move the vector's storage, so the storage word is refreshed.
        array->update();
    }

    static REALArrayInsertProc InsertProcFor(REALarray handle, int32_t elementType)
    {
        FakeHost::Array* array = host().array(handle);
        // Hands out Insert only when the array's element type matches the one asked for.
        return array != nullptr && static_cast<int32_t>(array->words[kArrayWordElementType]) == elementType ? &Insert
                                                                                                            : nullptr;
    }
    static REALArrayInsertProc ObjectInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayObject); }
    static REALArrayInsertProc StringInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayString); }
    static REALArrayInsertProc IntegerInsertProc(REALarray a) { return InsertProcFor(a, kREALArrayInteger); }
    static REALArrayInsertProc UInt64InsertProc(REALarray a) { return InsertProcFor(a, kREALArrayUInt64); }
    // Accepts an array of any element type.
    static REALArrayInsertProc AnyInsertProc(REALarray a) { return host().array(a) != nullptr ? &Insert : nullptr; }

    // An unknown handle shows as empty text.
    static void MsgBox(REALstring message) { host().messageBoxes_.push_back(host().bytes(message)); }

    static void* Resolve(const char* name)
    {
        FakeHost& h = host();
        // Counts every lookup, including names with no service.
        ++h.lookups_[name];
        const auto service = h.services_.find(name);
        return service != h.services_.end() ? service->second : nullptr;
    }
};

std::map<std::string, void*> FakeHost::serviceTable()
{
    // Each host copies this table in its constructor and may remove entries from its copy.
    return {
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
}

// The same function serves every host, reaching whichever host current_ points to at call time.
REALResolver FakeHost::resolver() { return &Services::Resolve; }
