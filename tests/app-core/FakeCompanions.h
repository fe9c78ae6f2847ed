#pragma once
// Stand-ins for the companion members the app core calls and for Corvalin's OpenCLQXT.AllDevices,
// registered under their real lookup texts; every other companion member is the real one, reading
// the machine profile of ZELVANTO_MACHINE.

#include "companions/Companions.h"
#include "entries/NSExceptionQXTEntries.h"
#include "entries/OpenCLQXTEntries.h"
#include "machine/CompanionMembers.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/Exceptions.h"
#include "runtime/HostArray.h"
#include "runtime/PluginHost.h"
#include "runtime/Registry.h"
#include "reporter/BugReporter.h"
#include "reporter/MyGlobalExceptionHandlerQXT.h"
#include "reporter/MySignalHandlerQXT.h"
#include "services/NameLookup.h"
#include "ui/MessageDialog.h"
#include "TestPaths.h"

#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

namespace FakeCompanions {

enum class Updater { Missing, Loads, RaisesCocoaException, RaisesRuntimeException };

inline Updater gUpdater = Updater::Missing;
inline std::vector<std::string> gUpdaterCalls;
inline double gScaleFactor = 1.0;
inline intptr_t gGpuDevices = 0;      // what OpenCLQXT.AllDevices finds; below 0 it answers nil
inline bool gWithoutCorvalin = false; // set before the first Install: nothing supplies OpenCLQXT.AllDevices
inline int64_t gPlatforms = 1;        // what OpenCLQXT.PlatformCount answers

inline void Raise(const char* className, const char* message)
{
    Ref<Object> error = Exceptions::MakeObject(className, message);
    PendingException::Set(error.Get());
}

inline RBBoolean LoadFramework(REALobject)
{
    gUpdaterCalls.push_back("LoadFramework");
    switch (gUpdater) {
    case Updater::Loads: return 1;
    case Updater::RaisesCocoaException: Raise("NSExceptionQXT", "Cocoa says no"); return 0;
    case Updater::RaisesRuntimeException: Raise("RuntimeException", "updater broke"); return 0;
    case Updater::Missing: break;
    }
    return 0;
}

inline void CheckInBackground(REALobject self)
{
    gUpdaterCalls.push_back(self ? "background check" : "nil background");
}
inline void Check(REALobject self) { gUpdaterCalls.push_back(self ? "check" : "nil check"); }
inline double BackingScaleFactor(REALobject w) { return w ? gScaleFactor : -1.0; }

inline REALobjectArray AllDevices(int64_t)
{
    if (gGpuDevices < 0) return nullptr;
    return HostArray::Create(kREALArrayObject, gGpuDevices - 1)->ObjectHandle();
}

inline int64_t PlatformCount() { return gPlatforms; }

// Registers the stand-ins once (the registry keeps the first registration) and binds the entries.
inline void Install()
{
    static const bool registered = [] {
        Registry& registry = Registry::Instance();
        using namespace zelvanto::machine::companion;
        registry.AddMember(kLoadFramework.text, kLoadFramework.Erased(&LoadFramework));
        registry.AddMember(kCheckForUpdatesInBackground.text, kCheckForUpdatesInBackground.Erased(&CheckInBackground));
        registry.AddMember(kCheckForUpdates.text, kCheckForUpdates.Erased(&Check));
        registry.AddMember(kBackingScaleFactor.text, kBackingScaleFactor.Erased(&BackingScaleFactor));
        if (!gWithoutCorvalin) registry.AddMember(OpenCLQXT::kAllDevices, reinterpret_cast<void*>(&AllDevices));
        registry.AddMember(OpenCLQXT::kPlatformCount, reinterpret_cast<void*>(&PlatformCount));
        ClassRegistry::Instance().RegisterHostClass("SUUpdaterQXT", "", []() -> Object* { return new Object(); });
        NSExceptionQXTClass::Register();
        // The reporter's hooks, which App's Open event installs, on the real signal and exception
        // plug-ins. A test that crashes still ends: its bundle holds no app to start for the report.
        for (const char* plugin : {"Tormelin.so", "Halvoric.so"})
            PluginHost::LoadLibrary(TestPaths::Bundle() / "Contents/PlugIns" / plugin);
        MySignalHandlerQXT::RegisterClass();
        MyGlobalExceptionHandlerQXT::RegisterClass();
        Companions::Register(); // the machine's facts for the main window's tests, beside the stand-ins above
        return true;
    }();
    (void)registered;
    EntryTable::Fill();
}

// Report forms that the app opens from here on (an unhandled exception) close at once, with no
// name lookups, and the question after them is answered "Continue".
inline void AnswerReports()
{
    static QTimer* const closer = [] {
        auto* timer = new QTimer();
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, [] {
            for (const auto& window : Window::OpenWindows())
                if (dynamic_cast<BugReporter*>(window.get())) window->Close();
        });
        timer->start();
        return timer;
    }();
    (void)closer;
    System::Network::SetResolver([](const std::string&) { return std::string(); });
    MessageDialog::SetHandler([](const MessageDialog&) { return MessageDialog::Button::AlternateAction; });
}

} // namespace FakeCompanions
