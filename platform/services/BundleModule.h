#pragma once

#include <filesystem>
#include <string>

// A library in the running bundle's Contents/Frameworks folder that a process loads the first time it
// needs it, never at start-up, and keeps for the rest of its run: the web engine, and Qt Network
// with the Kerberos and proxy libraries behind it, are paid for only by the processes that use them.
// Each module exports one entry function, named with the boundary's version, so a module of another
// build is refused, not called; it is loaded as a BundleLibrary against the seal beside it, so a
// damaged one is refused too.
class BundleModule {
public:
    // user and what name the module in the debug log: "HTMLViewer: the web view cannot be loaded ...".
    BundleModule(std::string user, std::string what, std::string file, std::string entry);

    std::filesystem::path Path() const;

    // The module's entry function; nullptr when the module is missing, damaged or of another build. Why goes to the
    // debug log; the next call tries again.
    template <class Function>
    Function Entry()
    {
        return reinterpret_cast<Function>(Load());
    }

private:
    void* Load();

    std::string user_, what_, file_, entry_;
    void* function_ = nullptr;
};
