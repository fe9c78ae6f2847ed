/*
 * Keeps the list of every PluginEntry slot: each adds itself on construction and removes itself on
 * destruction under one mutex. Fill then looks each slot's text up in the Registry and stores the
 * function or data field found, and a slot's calls report an unbound or misused entry through
 * ThrowMissing and ThrowBadFieldUse.
 */
#include "EntryTable.h"

#include "Registry.h"
#include "log/DebugLog.h"

#include <algorithm>
#include <mutex>

namespace {

struct Declared {
    std::mutex mutex;
    std::vector<PluginEntryBase*> entries; // in declaration order
};

// Entries are globals of other translation units: the list must exist before the first of them.
Declared& AllEntries()
{
    // A function-local static is built on first use, whatever order the globals of different
    // translation units are initialised in.
    static Declared declared;
    return declared;
}

} // namespace

// A null lookup text becomes an empty string, so text_ can always be printed.
PluginEntryBase::PluginEntryBase(const char* lookupText) : text_(lookupText ? lookupText : "")
{
    Declared& d = AllEntries();
    std::lock_guard lock(d.mutex);
    d.entries.push_back(this);
}

PluginEntryBase::~PluginEntryBase()
{
    Declared& d = AllEntries();
    std::lock_guard lock(d.mutex);
    d.entries.erase(std::remove(d.entries.begin(), d.entries.end(), this), d.entries.end());
}

void PluginEntryBase::ThrowMissing() const
{
    throw RuntimeException(std::string("Plug-in entry not supplied: ") + text_);
}

void PluginEntryBase::ThrowBadFieldUse() const
{
    throw RuntimeException(std::string("Plug-in entry is a data field and cannot be called this way: ") + text_);
}

std::size_t EntryTable::Fill()
{
    std::size_t missing = 0;
    const Registry& registry = Registry::Instance();
    // Entries hands back a copy taken under the lock, so the registry lookups run without holding
    // it. Both pointers are overwritten each time, so a later Fill that finds nothing clears an
    // earlier binding.
    for (PluginEntryBase* entry : Entries()) {
        std::optional<Registry::Member> member = registry.Find(entry->text_);
        entry->function_ = member ? member->function : nullptr;
        entry->field_ = member ? member->field : nullptr;
        if (!entry->Supplied()) {
            ++missing;
            System::DebugLog(std::string("Plug-in entry not supplied: ") + entry->text_);
        }
    }
    return missing;
}

std::vector<PluginEntryBase*> EntryTable::Entries()
{
    Declared& d = AllEntries();
    std::lock_guard lock(d.mutex);
    return d.entries;
}
