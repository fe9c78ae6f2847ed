/*
 * Finds the legacy pixel-map functions through a replaceable FrameworkLoader and caches the loaded
 * bundle and each function in file-scope state. legacyPixMaps() loads the bundle when needed and
 * fills only the function slots that are still empty. replaceFrameworkLoader() swaps the loader
 * and clears that cache, so the next call starts over.
 */
#include "LegacyPixMaps.h"

#include <dlfcn.h>

#include <string>

namespace corvalin {
namespace {

// The system's Frameworks folder; a framework's executable is named like the framework.
constexpr const char* kFrameworksFolder = "/System/Library/Frameworks/";
constexpr const char* kApplicationServices = "ApplicationServices.framework";

void* loadSystemFramework(const char* name)
{
    std::string executable(name);
    const std::string::size_type suffix = executable.rfind(".framework");
    if (suffix == std::string::npos) return nullptr;
    // For "ApplicationServices.framework" the suffix starts at 19, which gives
    // /System/Library/Frameworks/ApplicationServices.framework/ApplicationServices; a name without
    // ".framework" has already returned nullptr above.
    executable = kFrameworksFolder + executable + "/" + executable.substr(0, suffix);
    return dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* systemFunctionPointer(void* bundle, const char* name) { return dlsym(bundle, name); }

const FrameworkLoader gSystemLoader{&loadSystemFramework, &systemFunctionPointer};

// One set per library, never released.
const FrameworkLoader* gLoader = &gSystemLoader;
void* gApplicationServicesFramework = nullptr;
LegacyPixMapFunctions gFunctions;

template <class Function>
void lookUp(Function& function, const char* name)
{
    // Only empty slots are asked for, so a function once found is never looked up again.
    if (function == nullptr)
        function = reinterpret_cast<Function>(gLoader->functionPointerForName(gApplicationServicesFramework, name));
}

} // namespace

const FrameworkLoader& systemFrameworkLoader() { return gSystemLoader; }

const LegacyPixMapFunctions& legacyPixMaps()
{
    if (gApplicationServicesFramework == nullptr)
        gApplicationServicesFramework = gLoader->loadFrameworkBundle(kApplicationServices);
    // Functions are looked up only after a bundle has loaded, and they are cleared together with
    // it, so this returns an all-null set.
    if (gApplicationServicesFramework == nullptr) return gFunctions;
    lookUp(gFunctions.GetGWorldPixMap, "GetGWorldPixMap");
    lookUp(gFunctions.LockPixels, "LockPixels");
    lookUp(gFunctions.UnlockPixels, "UnlockPixels");
    lookUp(gFunctions.GetPixBaseAddr, "GetPixBaseAddr");
    lookUp(gFunctions.GetPixRowBytes, "GetPixRowBytes");
    lookUp(gFunctions.GetPixDepth, "GetPixDepth");
    lookUp(gFunctions.GetPixBounds, "GetPixBounds");
    return gFunctions;
}

void replaceFrameworkLoader(const FrameworkLoader* loader)
{
    gLoader = loader != nullptr ? loader : &gSystemLoader;
    gApplicationServicesFramework = nullptr;
    gFunctions = {};
}

} // namespace corvalin
