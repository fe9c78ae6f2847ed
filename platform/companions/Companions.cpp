/*
 * Registers every companion class and member at most once per process, however often Register is
 * called, and then loads the current machine so that a bad profile is reported at registration.
 */
#include "Companions.h"

#include "Registrations.h"

#include "machine/Machine.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exceptions.h"

#include <mutex>

void Companions::Register()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // When the app has already registered NSExceptionQXT with its own C++ type, that
        // registration stays.
        if (!ClassRegistry::Instance().Find("NSExceptionQXT"))
            Exceptions::Register<RuntimeException>("NSExceptionQXT", "RuntimeException");
        Companion::RegisterSystemInformation();
        Companion::RegisterDarwin();
        Companion::RegisterFolderItemExtensions();
        Companion::RegisterCoreFoundation();
        Companion::RegisterWorkspace();
        Companion::RegisterUpdater();
        Companion::RegisterWindowExtension();
        Companion::RegisterProcessGlobals();
    });
    zelvanto::machine::currentMachine(); // a bad profile is reported now, not at the first call
}
