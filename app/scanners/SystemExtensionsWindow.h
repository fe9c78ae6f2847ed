#pragma once

#include "ScannerWindow.h"

#include "services/Timer.h"

#include <memory>
#include <vector>

// The window that lists kernel extensions and extension bundles without 64-bit Intel code. Opening it
// walks the three extension folders (into "Plugins" folders of extensions, past every "System.kext");
// a 10 ms timer then checks one queued item per tick, last queued first, skipping Apple's own.
class SystemExtensionsWindow : public ScannerWindow {
public:
    SystemExtensionsWindow();
    ~SystemExtensionsWindow() override;

    // The open window of this class, or a new one (which starts a scan).
    static std::shared_ptr<SystemExtensionsWindow> Get();

    std::vector<Ref<FolderItem>> itemsToCheck;

    class Timer1Control : public Timer {
    public:
        explicit Timer1Control(SystemExtensionsWindow& window) : window_(window) {}
        void Event_Action() override;
    private:
        SystemExtensionsWindow& window_;
    };
    Timer1Control& Timer1() const { return *timer_; }
    Canvas& hKEXT() const { return HelpArea(); }

    void Timer1_Action() { CheckNext(); }
    void RevealButton_Action() override;
    void hKEXT_MouseUp();

    void CheckNext();
    void CheckFolder(const Ref<FolderItem>& folder);

protected:
    void Event_Open() override;
    void Event_Close() override;
    void HelpArea_MouseUp() override { hKEXT_MouseUp(); }

private:
    std::unique_ptr<Timer1Control> timer_;
};
