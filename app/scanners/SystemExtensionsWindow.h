#pragma once

#include "ExtensionScan.h"
#include "ScannerWindow.h"

#include <memory>

// The window that lists kernel extensions and extension bundles without 64-bit Intel code. Opening it
// walks the three extension folders (see ExtensionScan); every 10 ms tick then checks one pushed item.
class SystemExtensionsWindow : public ScannerWindow {
public:
    SystemExtensionsWindow();
    ~SystemExtensionsWindow() override;

    // The open window of this class, or a new one (which starts a scan).
    static std::shared_ptr<SystemExtensionsWindow> Get();

    const ExtensionScan& Scan() const { return scan_; }
    Canvas& hKEXT() const { return HelpArea(); }
    // The help area answers the press, so that the release follows and opens the topic.
    bool hKEXT_MouseDown(int, int) { return true; }
    void hKEXT_MouseUp(int, int) { ShowHelpTopic(); }

    // One scan step: what every tick does.
    void CheckNext() { Timer1_Action(); }

protected:
    void Event_Open() override;
    void Event_Close() override;
    ExtensionScan& Stack() override { return scan_; }
    bool HelpArea_MouseDown(int x, int y) override { return hKEXT_MouseDown(x, y); }
    void HelpArea_MouseUp(int x, int y) override { hKEXT_MouseUp(x, y); }

private:
    ExtensionScan scan_;
};
