#pragma once

#include "PluginFailure.h"
#include "PluginSeal.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Loads the native plug-ins and hands them the service resolver.
namespace PluginHost {

struct LoadResult {
    std::filesystem::path path;
    PluginFailure failure = PluginFailure::None;
    std::string error; // why it was skipped, for the log

    bool Loaded() const { return failure == PluginFailure::None; }
};

// Every ".so" in folder, sorted by name, loaded as a BundleLibrary (RTLD_NOW | RTLD_LOCAL), then
// REALPluginMain once. A library that is refused, does not load or lacks the entry point is logged
// and skipped. With a seal, a library must match its record, one without a record is skipped,
// each sealed library that is not there is named as Missing, and the seal's unreadable lines are
// logged.
std::vector<LoadResult> LoadFolder(const std::filesystem::path& folder, const PluginSeal* seal = nullptr);
// One library, checked against record when there is one. The debug log names it before its code
// runs (its constructors, then its entry), and the kept signal actions are taken back after each.
LoadResult LoadLibrary(const std::filesystem::path& path, const PluginSeal::Record* record = nullptr);

// The file name of the plug-in whose code runs for its loading right now, "" when none: for the crash
// path, which may read it in signal context on any thread (static storage, never freed).
const char* LoadingNow() noexcept;

// <executable dir>/../PlugIns: Contents/PlugIns of the running bundle.
std::filesystem::path BundlePluginsFolder();
// Loads the bundle's plug-ins, logging each library, checked against the folder's seal when it has
// a readable one (without, each is still checked as a library of this machine, and the log says so).
std::vector<LoadResult> LoadBundlePlugins();

// What "RuntimeMsgBox" does (the UI installs a message box; until then, and on any thread but the
// one that installed it, the text goes to the log).
using MessageBoxHandler = std::function<void(const std::string& messageUTF8)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void ShowMessageBox(const std::string& messageUTF8);

} // namespace PluginHost
