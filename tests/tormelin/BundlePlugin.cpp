#include "BundlePlugin.h"

#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"

#include <cstdlib>
#include <filesystem>

bool LoadBundlePlugin(const char* fileName, const std::function<void()>& registerClasses)
{
    const char* bundle = std::getenv("ZELVANTO_BUNDLE");
    if (!bundle) return false;
    if (!PluginHost::LoadLibrary(std::filesystem::path(bundle) / "Contents/PlugIns" / fileName).Loaded()) return false;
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
