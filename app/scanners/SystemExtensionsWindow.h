#pragma once

#include "ExtensionScan.h"
#include "ScannerWindow.h"

#include <memory>

// The window that lists kernel extensions and extension bundles without 64-bit Intel code. Opening it
// walks the three extension folders (see ExtensionScan); every 10 ms tick then checks one queued item.
class SystemExtensionsWindow : public ScannerWindow {
public:
    SystemExtensionsWindow();
    ~SystemExtensionsWindow() override;

    // The open window of this class, or a new one (which starts a scan).
    static std::shared_ptr<SystemExtensionsWindow> Get();

    const ExtensionScan& Scan() const { return scan_; }
    Canvas& hKEXT() const { return HelpArea(); }

    // One scan step: what every tick does.
    void CheckNext() { Timer1_Action(); }

protected:
    void Event_Open() override;
    void Event_Close() override;
    ExtensionScan& Queue() override { return scan_; }

private:
    ExtensionScan scan_;
};
