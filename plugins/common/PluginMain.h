// What every library's REALPluginMain does. Each library's entry file lists what it registers
// and hands the list on:
//
//     extern "C" REAL_PLUGIN_EXPORT void REALPluginMain(REALResolver resolver)
//     {
//         PluginMain(resolver, kContents);
//     }
#pragma once

#include <cstddef>

#include "Records.h"

// Registered in this order: the global method, the classes, the module; each part is optional.
struct PluginContents {
    // See MyREALRegisterGlobalMethod.
    MethodRecord* globalMethod = nullptr;
    const char* globalMethodModulePart = nullptr;
    ClassRecord* const* classes = nullptr;
    std::size_t classCount = 0;
    ModuleRecord* module = nullptr;
};

// Keeps the resolver, asks the host's version, chooses and announces the record layout, then
// registers contents.
void PluginMain(REALResolver resolver, const PluginContents& contents);
