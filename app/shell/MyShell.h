#pragma once

#include "services/Shell.h"

// The Bluetooth and continuity probe: "system_profiler SPBluetoothDataType", run asynchronously.
// When it completes, the values it found are stored in App and, if any was found, the main window
// rates its feature lights again.
class MyShell : public Shell {
public:
    void Event_Completed() override;
};
