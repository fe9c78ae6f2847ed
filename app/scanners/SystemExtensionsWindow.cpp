/*
 * Gives the kernel-extension window its design and runs its scan. Opening walks the extension
 * folders and starts the timer; closing stops the scan and then the timer.
 */
#include "SystemExtensionsWindow.h"

#include "help/InfoWindow.h"

// Rows keep their item in the row tag, and the four columns after the icon show the name,
// platforms, path and ID.
SystemExtensionsWindow::SystemExtensionsWindow()
    : ScannerWindow(Design{"Systemerweiterungen",
                           165,
                           81,
                           {" ", "Name", "Plattformen", "Pfad", "ID"},
                           "20,30%,20%",
                           "Auf Ihrem Mac wurden keine 32-Bit-Erweiterungen gefunden, Treiberprobleme\r"
                           "sind unter Sierra nicht zu erwarten.",
                           "Diese Systemerweiterungen werden nicht unter OS X 10.12 laufen.",
                           "hKEXT",
                           &InfoWindow::ShowKEXT,
                           TagPlace::Row})
{
}

SystemExtensionsWindow::~SystemExtensionsWindow() = default;

std::shared_ptr<SystemExtensionsWindow> SystemExtensionsWindow::Get() { return OpenOrNew<SystemExtensionsWindow>(); }

void SystemExtensionsWindow::Event_Open()
{
    try {
        // Start fills the stack and sets Running, so UpdateBar shows the pushed count before Pace
        // starts the timer.
        scan_.Start();
        UpdateBar();
        Pace();
    } catch (...) {
        // The window stays open as far as it got.
    }
}

void SystemExtensionsWindow::Event_Close()
{
    // Closing the scan clears Running, so Pace stops the timer; unlike the application window, the
    // list's rows are left in place.
    scan_.Close();
    Pace();
}
