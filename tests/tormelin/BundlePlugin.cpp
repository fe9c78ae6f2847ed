/*
 * Loads a plug-in library from the bundle's Contents/PlugIns, runs the caller's class registration
 * and fills EntryTable; MissingEntries returns the text of each entry left unsupplied.
 */
#include "BundlePlugin.h"

#include "TestPaths.h"
#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"

#include <cstdlib>
#include <filesystem>

bool LoadBundlePlugin(const char* fileName, const std::function<void()>& registerClasses)
{
    // A failed load returns before anything is registered or filled.
    if (!PluginHost::LoadLibrary(TestPaths::Bundle() / "Contents/PlugIns" / fileName).Loaded()) return false;
    registerClasses();
    EntryTable::Fill();
    return true;
}

std::vector<std::string> MissingEntries()
{
    std::vector<std::string> missing;
    for (PluginEntryBase* entry : EntryTable::Entries()) {
        if (!entry->Supplied()) missing.emplace_back(entry->Text());
    }
    return missing;
}
