/*
 * Registers class, module and global-method records with the host in the layout recorded at
 * start-up. For layout 9, each class or module record is rebuilt in place: OldLayoutTables makes
 * shortened, kept copies of every table, all or none. A failure leaves the record in the newer
 * layout and writes a log line. FindEventFunction finds events through the host's copy when the
 * record was converted.
 */
#include "Registration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostService.h"
#include "HostVersion.h"
#include "KeptMemory.h"
#include "LogLine.h"

namespace {

// The host reads table sizes as 31-bit byte counts.
constexpr REALword kMaxTableBytes = 0x7FFFFFFF;
// Records of the module tables at words 8 and 10, in both layouts.
constexpr std::size_t kTable8WordsNew = 6;
// Record widths, in words, of the module tables at words 8 and 10.
constexpr std::size_t kTable8WordsOld = 4;
constexpr std::size_t kTable10WordsNew = 7;
constexpr std::size_t kTable10WordsOld = 5;

// Layout-9 tables made for one record; all or none are kept.
class OldLayoutTables {
public:
    OldLayoutTables() = default;
    OldLayoutTables(const OldLayoutTables&) = delete;
    OldLayoutTables& operator=(const OldLayoutTables&) = delete;
    // On failure every table made so far is freed, so a failed conversion leaves no partial set.
    // On success they stay kept, because the host reads them.
    ~OldLayoutTables()
    {
        if (failed_) {
            for (int i = 0; i < made_; ++i) KeptFree(tables_[i]);
        }
    }

    // A zero-filled table of the first keptWords of each record in table, or nil for a nil table
    // or a count of 0.
    REALword Copy(REALword table, REALword count, std::size_t recordWords, std::size_t keptWords)
    {
        // Once failed, later calls do nothing, so a single failed() check after all calls covers
        // every table.
        if (table == 0 || count == 0 || failed_) return 0;
        // Bounds what the host can read. With keptWords * sizeof(REALword) equal to 40, count may
        // reach 0x7FFFFFFF / 40 = 53687091. The kMaxTables check keeps made_ inside tables_.
        if (count > kMaxTableBytes / (keptWords * sizeof(REALword)) || made_ == kMaxTables) {
            failed_ = true;
            return 0;
        }
        auto* copy = static_cast<REALword*>(KeptCalloc(count * keptWords, sizeof(REALword)));
        if (copy == nullptr) {
            failed_ = true;
            return 0;
        }
        const auto* records = reinterpret_cast<const REALword*>(table);
        // Each record keeps only its leading keptWords; the rest of the newer, wider record is
        // dropped.
        for (REALword i = 0; i < count; ++i)
            std::memcpy(copy + i * keptWords, records + i * recordWords, keptWords * sizeof(REALword));
        tables_[made_++] = copy;
        return reinterpret_cast<REALword>(copy);
    }

    // Table and count words of a record in the older layout, from those of the newer.
    void CopyTableWords(REALword* old, const REALword* words, int tableWord, int countWord, std::size_t recordWords,
                        std::size_t keptWords)
    {
        old[tableWord] = Copy(words[tableWord], words[countWord], recordWords, keptWords);
        // The count is copied unchanged: the layouts differ in record width, not in the number of
        // records.
        old[countWord] = words[countWord];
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
    // Inclusive of last, so both end words of the run are copied.
    for (std::size_t i = first; i <= last; ++i) to[i] = from[i];
}

void ReportNotRegistered(const char* kind, REALword name)
{
    // A nil name prints as "?"; snprintf cuts the line to 255 characters.
    const char* text = name != 0 ? reinterpret_cast<const char*>(name) : "?";
    char line[256];
    std::snprintf(line, sizeof line, "Plug-in %s %s not registered: out of memory", kind, text);
    WriteLogLine(line);
}

bool ConvertClassToOldLayout(REALword* words)
{
    // Built aside and copied over words only after every table succeeded, so a failure leaves the
    // caller's record untouched.
    REALword old[kClassWordsOld] = {};
    OldLayoutTables tables;
    old[kClassWordVersion] = kREALLayoutOld;
    CopyWords(old, words, kClassWordName, kClassWordDestructor);
    tables.CopyTableWords(old, words, kClassWordProperties, kClassWordPropertyCount, kPropertyWordsNew,
                          kPropertyWordsOld);
    tables.CopyTableWords(old, words, kClassWordMethods, kClassWordMethodCount, kMethodWordsNew, kMethodWordsOld);
    tables.CopyTableWords(old, words, kClassWordEvents, kClassWordEventCount, kEventWordsNew, kEventWordsOld);
    CopyWords(old, words, kClassWordReserved13, kClassWordReserved15);
    tables.CopyTableWords(old, words, kClassWordConstants, kClassWordConstantCount, kConstantWordsNew,
                          kConstantWordsOld);
    old[kClassWordFlags] = words[kClassWordFlags];
    tables.CopyTableWords(old, words, kClassWordProperties2, kClassWordProperty2Count, kPropertyWordsNew,
                          kPropertyWordsOld);
    tables.CopyTableWords(old, words, kClassWordSharedMethods, kClassWordSharedMethodCount, kMethodWordsNew,
                          kMethodWordsOld);
    if (tables.failed()) return false;

    // The host writes each event's identifier into the copy it was given; event lookups find
    // the copy through word 1 of the library's own record.
    if (old[kClassWordEvents] != 0) {
        auto* events = reinterpret_cast<REALword*>(words[kClassWordEvents]);
        auto* copies = reinterpret_cast<REALword*>(old[kClassWordEvents]);
        for (REALword i = 0; i < old[kClassWordEventCount]; ++i)
            events[i * kEventWordsNew + kEventWordId] = reinterpret_cast<REALword>(copies + i * kEventWordsOld);
    }
    // Overwrites only the first kClassWordsOld words; any words of the newer record past them keep
    // their values.
    std::memcpy(words, old, sizeof old);
    return true;
}

bool ConvertModuleToOldLayout(REALword* words)
{
    REALword old[kModuleWordsOld] = {};
    OldLayoutTables tables;
    old[kModuleWordVersion] = kREALLayoutOld;
    old[kModuleWordName] = words[kModuleWordName];
    tables.CopyTableWords(old, words, kModuleWordMethods, kModuleWordMethodCount, kMethodWordsNew, kMethodWordsOld);
    tables.CopyTableWords(old, words, kModuleWordConstants, kModuleWordConstantCount, kConstantWordsNew,
                          kConstantWordsOld);
    tables.CopyTableWords(old, words, kModuleWordProperties, kModuleWordPropertyCount, kPropertyWordsNew,
                          kPropertyWordsOld);
    tables.CopyTableWords(old, words, kModuleWordTable8, kModuleWordTable8Count, kTable8WordsNew, kTable8WordsOld);
    tables.CopyTableWords(old, words, kModuleWordTable10, kModuleWordTable10Count, kTable10WordsNew, kTable10WordsOld);
    if (tables.failed()) return false;
    // As for classes, the record is overwritten only after all five tables were made.
    std::memcpy(words, old, sizeof old);
    return true;
}

// Class and module records both keep their layout version in word 0.
static_assert(kClassWordVersion == 0 && kModuleWordVersion == 0);

template <HostServiceId registerService>
bool RegisterInCurrentLayout(REALword* words, bool (*convertToOldLayout)(REALword*), const char* kind, REALword name)
{
    // Fixed by RecordHostVersion; until that runs it reads as kREALLayoutOld.
    const std::int32_t layout = CurrentREALControlVersion();
    if (layout == kREALLayoutOld) {
        if (!convertToOldLayout(words)) {
            ReportNotRegistered(kind, name);
            return false;
        }
    } else {
        // Newer hosts take the newest words as they are, with only word 0 set to the chosen
        // layout.
        words[0] = static_cast<REALword>(layout);
    }
    const auto registerRecord = HostService<registerService>();
    // A missing service returns false without a log line, and a record converted above stays
    // converted.
    if (registerRecord == nullptr) return false;
    registerRecord(words);
    return true;
}

} // namespace

bool MyREALRegisterClass(ClassRecord* record)
{
    REALword* words = record->words;
    // Rounds up to 16: 1 becomes 16, 16 stays 16, 17 becomes 32. This runs before conversion, so
    // both layouts carry the rounded size.
    words[kClassWordDataSize] = (words[kClassWordDataSize] + 15) & ~REALword{15};
    return RegisterInCurrentLayout<HostServiceId::RegisterClass>(words, &ConvertClassToOldLayout, "class",
                                                                 words[kClassWordName]);
}

bool MyREALRegisterModule(ModuleRecord* record)
{
    return RegisterInCurrentLayout<HostServiceId::RegisterModule>(record->words, &ConvertModuleToOldLayout, "module",
                                                                  record->words[kModuleWordName]);
}

bool MyREALRegisterGlobalMethod(MethodRecord* method, const char* modulePart)
{
    const double version = HostVersion();
    // Written as a negated range so that 0.0 (no version service) and NaN both take the plain
    // global-method path.
    if (!(version >= 2013.0 && version < 3000.0)) {
        const auto registerMethod = HostService<HostServiceId::RegisterMethod>();
        if (registerMethod == nullptr) return false;
        registerMethod(method->words);
        return true;
    }

    // Hosts of this range read layout 11 or newer: the run-time records need no conversion.
    const auto registerModule = HostService<HostServiceId::RegisterModule>();
    if (registerModule == nullptr) return false;
    char name[100];
    // A nil modulePart gives just "GlobalsQXT"; longer names are cut to 99 characters.
    std::snprintf(name, sizeof name, "%sGlobalsQXT", modulePart != nullptr ? modulePart : "");
    char* moduleName = KeptStrdup(name);
    auto* module = static_cast<REALword*>(KeptCalloc(kModuleWordsNew, sizeof(REALword)));
    auto* methodCopy = static_cast<REALword*>(KeptCalloc(kMethodWordsNew, sizeof(REALword)));
    // KeptFree ignores nullptr, so all three can be given back whichever allocation failed.
    if (moduleName == nullptr || module == nullptr || methodCopy == nullptr) {
        KeptFree(moduleName);
        KeptFree(module);
        KeptFree(methodCopy);
        ReportNotRegistered("module", reinterpret_cast<REALword>(name));
        return false;
    }
    // The host gets the copy, so setting the global flag leaves the library's own record
    // unchanged.
    std::memcpy(methodCopy, method->words, sizeof method->words);
    methodCopy[kMethodWordFlags] |= kMethodFlagGlobal;
    module[kModuleWordVersion] = static_cast<REALword>(CurrentREALControlVersion());
    module[kModuleWordName] = reinterpret_cast<REALword>(moduleName);
    module[kModuleWordMethods] = reinterpret_cast<REALword>(methodCopy);
    module[kModuleWordMethodCount] = 1;
    registerModule(module);
    return true;
}

REALword* FixProperties(const REALword* properties, REALword count)
{
    // tables frees the copy on return only when Copy failed, and in that case 0 is returned
    // anyway.
    OldLayoutTables tables;
    const REALword table =
        tables.Copy(reinterpret_cast<REALword>(properties), count, kPropertyWordsNew, kPropertyWordsOld);
    return reinterpret_cast<REALword*>(table);
}

void* FindEventFunction(REALobject object, const EventRecord& event, ServiceLookup lookup)
{
    const REALword* registered = event.words;
    // In layout 9 the identifier word of the library's record holds the address of the host's
    // copy, whose identifier word the host filled in.
    if (CurrentREALControlVersion() == kREALLayoutOld) {
        registered = reinterpret_cast<const REALword*>(event.words[kEventWordId]);
        if (registered == nullptr) return nullptr; // never registered
    }
    const GetEventInstanceProc getEventInstance = lookup == ServiceLookup::Allowed
                                                      ? HostService<HostServiceId::GetEventInstance>()
                                                      : CachedHostService<HostServiceId::GetEventInstance>();
    if (getEventInstance == nullptr || object == nullptr) return nullptr;
    // The identifier is read from the copy in layout 9, or from the record itself in newer
    // layouts.
    return getEventInstance(object, registered[kEventWordId]);
}
