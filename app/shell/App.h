#pragma once

#include "MyShell.h"

#include "checks/BluetoothFindings.h"

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "ui/Application.h"

#include <cstdint>
#include <memory>

// The application object: its Open and UnhandledException events, the About and update menu
// handlers, the updater, and the Bluetooth values the probe finds.
class App : public Application, public BluetoothFindings {
public:
    App();
    ~App() override;

    // The registered application object as an App: NilObjectException before there is one,
    // IllegalCastException when it is of another class.
    static App& Instance();

    std::unique_ptr<MyShell> sh; // the Bluetooth probe, kept once it has completed

    void Event_Open() override;
    bool Event_UnhandledException(RuntimeException& error) override;
    bool AppleAbout_Action();
    bool AboutUpdate_Action();

    bool HasUpdater() const { return static_cast<bool>(u); }

private:
    void InitUpdate();

    Ref<Object> u; // the updater, set once InitUpdate loaded the update framework
};
