// What the loader tests share: the folder of fixture libraries and a name for each failure kind.
#pragma once

#include "runtime/PluginFailure.h"

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path FixtureFolder()
{
    const char* folder = std::getenv("RUNTIME_FIXTURE_PLUGINS");
    return folder ? folder : "";
}

// The failure kind as a child prints it, apart from the log's wording.
inline const char* KindName(PluginFailure failure)
{
    switch (failure) {
    case PluginFailure::None: return "loaded";
    case PluginFailure::Missing: return "missing";
    case PluginFailure::Damaged: return "damaged";
    case PluginFailure::NotInSeal: return "not in seal";
    case PluginFailure::NotLoadable: return "not loadable";
    case PluginFailure::NoEntryPoint: return "no entry point";
    }
    return "?";
}
