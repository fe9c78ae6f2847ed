/*
 * Handles the application object's events. On Open it starts the bug reporter, loads the update
 * framework and launches the asynchronous Bluetooth probe, whose completion fills in the Bluetooth
 * values. Instance returns the registered object, and the update menu works only once InitUpdate
 * has set the updater.
 */
#include "App.h"

#include "core/AboutWindow.h"
#include "core/BundleResources.h"
#include "core/Module1.h"
#include "core/NotNil.h"

#include "entries/NSExceptionQXTEntries.h"
#include "reporter/BugReporter.h"
#include "entries/SUUpdaterQXTEntries.h"
#include "log/DebugLog.h"
#include "ui/MsgBox.h"

App::App() { SetVersion({1, 0, 0, 0, "Zelvanto 1.0.0, \u00A9 2016 Kolmera", "1.0.0", "APPL????"}); }

App::~App() = default;

App& App::Instance()
{
    Application* current = Application::Current();
    if (!current) throw NilObjectException();
    auto* app = dynamic_cast<App*>(current);
    if (!app) throw IllegalCastException();
    return *app;
}

void App::Event_Open()
{
    BugReporter::init();
    InitUpdate();
    // Kept in sh so the probe outlives Open; asynchronous mode lets Open return before
    // system_profiler finishes.
    sh = std::make_unique<MyShell>();
    sh->SetMode(Shell::kAsynchronous);
    sh->Execute("system_profiler SPBluetoothDataType");
}

bool App::Event_UnhandledException(RuntimeException& error)
{
    Module1::MLog("App.UnhandledException");
    return BugReporter::UnhandledException(error, "");
}

bool App::AppleAbout_Action()
{
    AboutWindow::Get()->Show();
    return true;
}

bool App::AboutUpdate_Action()
{
    // u stays empty when the framework failed to load; the menu item then does nothing but still
    // counts as handled.
    if (u) SUUpdaterQXT::checkForUpdates(u.Get());
    return true;
}

void App::InitUpdate()
{
    try {
        const Ref<FolderItem> sparkle = NotNil(BundleResources::Folder()).Child("Sparkle.framework");
        Module1::MLog("App.InitUpdate 1");
        if (SUUpdaterQXT::LoadFramework(sparkle.Get())) {
            Module1::MLog("App.InitUpdate 2");
            u = SUUpdaterQXT::New();
            Module1::MLog("App.InitUpdate 3");
            SUUpdaterQXT::checkForUpdatesInBackground(u.Get());
            Module1::MLog("App.InitUpdate 4");
        } else {
            System::DebugLog("Failed to load Sparkle framework");
        }
        Module1::MLog("App.InitUpdate 5");
    } catch (const RuntimeException& error) {
        // An NSException is shown to the user, a NilObjectException is only logged, and either way
        // start-up goes on without an updater; anything else is rethrown.
        if (NSExceptionQXTClass::Matches(error)) {
            MsgBox(error.Message());
            return;
        }
        if (error.HostObject() && error.HostObject()->IsA("NilObjectException")) {
            System::DebugLog("NilObjectException in App.InitUpdate");
            return;
        }
        throw;
    }
}
