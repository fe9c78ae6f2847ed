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

// Every ".so" in folder, sorted by name: dlopen(RTLD_NOW | RTLD_LOCAL), then REALPluginMain once.
// A library that does not load or lacks the entry point is logged and skipped. With a seal, a
// library that does not match its record is skipped before it is opened, and each sealed library
// that is not there is named as Missing.
std::vector<LoadResult> LoadFolder(const std::filesystem::path& folder, const PluginSeal* seal = nullptr);
LoadResult LoadLibrary(const std::filesystem::path& path);

// <executable dir>/../PlugIns: Contents/PlugIns of the running bundle.
std::filesystem::path BundlePluginsFolder();
// Loads the bundle's plug-ins, logging each library, checked against the folder's seal when it has
// one (a bundle without a seal loads unchecked, and the log says so).
std::vector<LoadResult> LoadBundlePlugins();

// What "RuntimeMsgBox" does (the UI installs a message box; until then, and on any thread but the
// one that installed it, the text goes to the log).
using MessageBoxHandler = std::function<void(const std::string& messageUTF8)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
void ShowMessageBox(const std::string& messageUTF8);

} // namespace PluginHost
