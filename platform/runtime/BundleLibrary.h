#pragma once

#include "Descriptor.h"
#include "PluginFailure.h"
#include "PluginSeal.h"

#include <filesystem>
#include <string>

// A library of the running bundle, a plug-in or a module, loaded so that the system loader maps
// exactly what was checked: the file is opened once without blocking (a named pipe cannot hold
// start-up), refused unless it is a regular, complete ELF file of this machine that matches its seal
// record where it has one, and handed to dlopen as that same descriptor (/proc/self/fd/N), so a file
// renamed into its place meanwhile is never the one loaded.
namespace BundleLibrary {

struct Loaded {
    void* handle = nullptr; // dlopen's; nullptr when refused
    void* entry = nullptr;  // the library's entry function
    PluginFailure failure = PluginFailure::None;
    std::string error; // why it was refused, for the log
};

// The file open and checked: a descriptor when it may be loaded, else why not.
struct Checked {
    Descriptor fd; // open only when the file may be loaded
    PluginFailure failure;
    std::string error;
};

// record: the seal's record of the file, nullptr when it has none.
Checked Check(const std::filesystem::path& file, const PluginSeal::Record* record);
// dlopen (with flags) of the checked descriptor, and its entry function, named entry: a library
// without one is closed again (NoEntryPoint). A descriptor that dlopen accepted stays open for the
// life of the process: the loader knows the library by its /proc/self/fd name, which must never come
// to mean another file.
Loaded Load(Checked checked, int flags, const char* entry);
// Both.
Loaded Load(const std::filesystem::path& file, const PluginSeal::Record* record, int flags, const char* entry);

} // namespace BundleLibrary
