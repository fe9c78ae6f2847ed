#include "Registration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostService.h"
#include "HostVersion.h"
#include "LogLine.h"

namespace {

// The host reads table sizes as 31-bit byte counts.
constexpr REALword kMaxTableBytes = 0x7FFFFFFF;

// Layout-9 tables made for one record; all or none are kept.
class OldLayoutTables {
public:
    OldLayoutTables() = default;
    OldLayoutTables(const OldLayoutTables&) = delete;
    OldLayoutTables& operator=(const OldLayoutTables&) = delete;
    ~OldLayoutTables()
    {
        if (failed_) {
            for (int i = 0; i < made_; ++i)
                std::free(tables_[i]);
        }
    }

    // A zero-filled table of the first keptWords of each record in table, or nil for a nil table
    // or a count of 0.
    REALword Copy(REALword table, REALword count, std::size_t recordWords, std::size_t keptWords)
    {
        if (table == 0 || count == 0 || failed_)
            return 0;
        if (count > kMaxTableBytes / (keptWords * sizeof(REALword)) || made_ == kMaxTables) {
            failed_ = true;
            return 0;
        }
        auto* copy = static_cast<REALword*>(std::calloc(count * keptWords, sizeof(REALword)));
        if (copy == nullptr) {
            failed_ = true;
            return 0;
        }
        const auto* records = reinterpret_cast<const REALword*>(table);
        for (REALword i = 0; i < count; ++i)
            std::memcpy(copy + i * keptWords, records + i * recordWords, keptWords * sizeof(REALword));
        tables_[made_++] = copy;
        return reinterpret_cast<REALword>(copy);
    }

    bool failed() const { return failed_; }

private:
    static constexpr int kMaxTables = 8;
    REALword* tables_[kMaxTables] = {};
    int made_ = 0;
    bool failed_ = false;
};

void CopyWords(REALword* to, const REALword* from, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i)
        to[i] = from[i];
}

void ReportNotRegistered(const char* kind, REALword name)
{
    const char* text = name != 0 ? reinterpret_cast<const char*>(name) : "?";
    char line[200];
    std::snprintf(line, sizeof line, "Plug-in %s %s not registered: out of memory", kind, text);
    WriteLogLine(line);
}

bool ConvertClassToOldLayout(REALword* words)
{
    REALword old[kClassWordsOld] = {};
    OldLayoutTables tables;
    old[kClassWordVersion] = kREALLayoutOld;
    CopyWords(old, words, kClassWordName, kClassWordDestructor);
    old[kClassWordProperties] = tables.Copy(words[kClassWordProperties], words[kClassWordPropertyCount],
        kPropertyWordsNew, kPropertyWordsOld);
    old[kClassWordPropertyCount] = words[kClassWordPropertyCount];
    old[kClassWordMethods] = tables.Copy(words[kClassWordMethods], words[kClassWordMethodCount],
        kMethodWordsNew, kMethodWordsOld);
    old[kClassWordMethodCount] = words[kClassWordMethodCount];
    old[kClassWordEvents] = tables.Copy(words[kClassWordEvents], words[kClassWordEventCount],
        kEventWordsNew, kEventWordsOld);
    old[kClassWordEventCount] = words[kClassWordEventCount];
    CopyWords(old, words, kClassWordReserved13, kClassWordReserved15);
    old[kClassWordConstants] = tables.Copy(words[kClassWordConstants], words[kClassWordConstantCount],
        kConstantWordsNew, kConstantWordsOld);
    old[kClassWordConstantCount] = words[kClassWordConstantCount];
    old[kClassWordFlags] = words[kClassWordFlags];
    old[kClassWordProperties2] = tables.Copy(words[kClassWordProperties2], words[kClassWordProperty2Count],
        kPropertyWordsNew, kPropertyWordsOld);
    old[kClassWordProperty2Count] = words[kClassWordProperty2Count];
    old[kClassWordSharedMethods] = tables.Copy(words[kClassWordSharedMethods],
        words[kClassWordSharedMethodCount], kMethodWordsNew, kMethodWordsOld);
    old[kClassWordSharedMethodCount] = words[kClassWordSharedMethodCount];
    if (tables.failed())
        return false;

    // The host writes each event's identifier into the copy it was given; event lookups find
    // the copy through word 1 of the library's own record.
    if (old[kClassWordEvents] != 0) {
        auto* events = reinterpret_cast<REALword*>(words[kClassWordEvents]);
        auto* copies = reinterpret_cast<REALword*>(old[kClassWordEvents]);
        for (REALword i = 0; i < old[kClassWordEventCount]; ++i)
            events[i * kEventWordsNew + kEventWordId] = reinterpret_cast<REALword>(copies + i * kEventWordsOld);
    }
    std::memcpy(words, old, sizeof old);
    return true;
}

bool ConvertModuleToOldLayout(REALword* words)
{
    REALword old[kModuleWordsOld] = {};
    OldLayoutTables tables;
    old[kModuleWordVersion] = kREALLayoutOld;
    old[kModuleWordName] = words[kModuleWordName];
    old[kModuleWordMethods] = tables.Copy(words[kModuleWordMethods], words[kModuleWordMethodCount],
        kMethodWordsNew, kMethodWordsOld);
    old[kModuleWordMethodCount] = words[kModuleWordMethodCount];
    old[kModuleWordConstants] = tables.Copy(words[kModuleWordConstants], words[kModuleWordConstantCount],
        kConstantWordsNew, kConstantWordsOld);
    old[kModuleWordConstantCount] = words[kModuleWordConstantCount];
    old[kModuleWordProperties] = tables.Copy(words[kModuleWordProperties], words[kModuleWordPropertyCount],
        kPropertyWordsNew, kPropertyWordsOld);
    old[kModuleWordPropertyCount] = words[kModuleWordPropertyCount];
    old[kModuleWordTable8] = tables.Copy(words[kModuleWordTable8], words[kModuleWordTable8Count], 6, 4);
    old[kModuleWordTable8Count] = words[kModuleWordTable8Count];
    old[kModuleWordTable10] = tables.Copy(words[kModuleWordTable10], words[kModuleWordTable10Count], 7, 5);
    old[kModuleWordTable10Count] = words[kModuleWordTable10Count];
    if (tables.failed())
        return false;
    std::memcpy(words, old, sizeof old);
    return true;
}

} // namespace

bool MyREALRegisterClass(ClassRecord* record)
{
    REALword* words = record->words;
    words[kClassWordDataSize] = (words[kClassWordDataSize] + 15) & ~REALword {15};
    const std::int32_t layout = CurrentREALControlVersion();
    if (layout == kREALLayoutOld) {
        if (!ConvertClassToOldLayout(words)) {
            ReportNotRegistered("class", words[kClassWordName]);
            return false;
        }
    } else {
        words[kClassWordVersion] = static_cast<REALword>(layout);
    }
    const auto registerClass = HostService<HostServiceId::RegisterClass>();
    if (registerClass == nullptr)
        return false;
    registerClass(words);
    return true;
}

bool MyREALRegisterModule(ModuleRecord* record)
{
    REALword* words = record->words;
    const std::int32_t layout = CurrentREALControlVersion();
    if (layout == kREALLayoutOld) {
        if (!ConvertModuleToOldLayout(words)) {
            ReportNotRegistered("module", words[kModuleWordName]);
            return false;
        }
    } else {
        words[kModuleWordVersion] = static_cast<REALword>(layout);
    }
    const auto registerModule = HostService<HostServiceId::RegisterModule>();
    if (registerModule == nullptr)
        return false;
    registerModule(words);
    return true;
}

bool MyREALRegisterGlobalMethod(MethodRecord* method, const char* modulePart)
{
    const double version = HostVersion();
    if (!(version >= 2013.0 && version < 3000.0)) {
        const auto registerMethod = HostService<HostServiceId::RegisterMethod>();
        if (registerMethod == nullptr)
            return false;
        registerMethod(method->words);
        return true;
    }

    // Hosts of this range read layout 11 or newer: the run-time records need no conversion.
    const auto registerModule = HostService<HostServiceId::RegisterModule>();
    if (registerModule == nullptr)
        return false;
    char name[100];
    std::snprintf(name, sizeof name, "%sGlobalsQXT", modulePart != nullptr ? modulePart : "");
    char* moduleName = strdup(name);
    auto* module = static_cast<REALword*>(std::calloc(kModuleWordsNew, sizeof(REALword)));
    auto* methodCopy = static_cast<REALword*>(std::calloc(kMethodWordsNew, sizeof(REALword)));
    if (moduleName == nullptr || module == nullptr || methodCopy == nullptr) {
        std::free(moduleName);
        std::free(module);
        std::free(methodCopy);
        ReportNotRegistered("module", reinterpret_cast<REALword>(name));
        return false;
    }
    std::memcpy(methodCopy, method->words, sizeof method->words);
    methodCopy[kMethodWordFlags] |= kMethodFlagInModule;
    module[kModuleWordVersion] = static_cast<REALword>(CurrentREALControlVersion());
    module[kModuleWordName] = reinterpret_cast<REALword>(moduleName);
    module[kModuleWordMethods] = reinterpret_cast<REALword>(methodCopy);
    module[kModuleWordMethodCount] = 1;
    registerModule(module);
    return true;
}

REALword* FixProperties(const REALword* properties, REALword count)
{
    OldLayoutTables tables;
    const REALword table = tables.Copy(reinterpret_cast<REALword>(properties), count, kPropertyWordsNew,
        kPropertyWordsOld);
    return reinterpret_cast<REALword*>(table);
}

void* FindEventFunction(REALobject object, const EventRecord& event, ServiceLookup lookup)
{
    const REALword* registered = event.words;
    if (CurrentREALControlVersion() == kREALLayoutOld) {
        registered = reinterpret_cast<const REALword*>(event.words[kEventWordId]);
        if (registered == nullptr)
            return nullptr; // never registered
    }
    const GetEventInstanceProc getEventInstance = lookup == ServiceLookup::Allowed
        ? HostService<HostServiceId::GetEventInstance>()
        : CachedHostService<HostServiceId::GetEventInstance>();
    if (getEventInstance == nullptr || object == nullptr)
        return nullptr;
    return getEventInstance(object, registered[kEventWordId]);
}
