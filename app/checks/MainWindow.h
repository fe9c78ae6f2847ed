#pragma once

#include "checks/TrafficLevel.h"

#include "core/AmpelCanvas.h"
#include "runtime/Exceptions.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"
#include "ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The main window's help areas and the help topic each opens: both Metal areas explain the same thing,
// the scanners' topics have no area here, and the Instant Hotspot area is named with a capital H.
#define ZELVANTO_MAIN_WINDOW_HELP_AREAS(X)                                                                   \
    X(hModell, ShowModell) X(hCPU, ShowCPU) X(hRAM, ShowRAM) X(hHD, ShowHD) X(hVRAM, ShowVRAM)              \
    X(hOpenCL, ShowOpenCL) X(hMetal2, ShowMetal) X(h64, Show64) X(hOS, ShowOS) X(hAppStore, ShowAppStore)   \
    X(hSiri, ShowSiri) X(hAutoUnlock, ShowAutoUnlock) X(hApplePay, ShowApplePay) X(hMetal, ShowMetal)       \
    X(hAnruf, ShowAnruf) X(hSMS, ShowSMS) X(hHandoff, ShowHandoff) X(HHotspot, ShowHotspot)                 \
    X(hAirdrop, ShowAirdrop) X(hCloud, ShowCloud)

// The application's first window: the requirement grid on "Systemanforderungen" and the feature
// lights on "Feature-Check". Its Open event runs every test; the Bluetooth probe rates the features
// again through the accessor. Closing it quits the application.
class MainWindow : public Window {
public:
    // The open main window, or a new one (which builds itself, runs its tests and shows itself).
    static std::shared_ptr<MainWindow> Get();

    // Set once per window by CheckModell.
    std::int32_t ModelMinor = 0;
    std::int32_t ModelMajor = 0;
    std::string ModelType;

    // The tests, in the order Test runs them. Only is64bit catches: any other exception ends Test
    // and leaves the window's Open event.
    void Test();
    void TestCPU();
    void Test64();
    bool is64bit();
    void TestHD();
    void TestRAM();
    void TestVRAM();
    void TestCL();
    void TestOS();
    void TestAppStore();
    void TestModell();
    void CheckModell(std::string_view identifier);
    void TestFeatures();
    TrafficLevel TestFeaturesBlueTooth();
    TrafficLevel TestFeaturesMacModel();
    void TestMetal();

    void TabPanel1_Change();
    void PPCButton_Action();
    void ExtensionsButton_Action();
    bool _FileClose_Action();
    void FehlerButton_Action();

    // The twenty help areas, each with its Open, MouseDown and MouseUp handler (hCPU_MouseUp opens
    // ShowCPU); all three do the same for every area but the topic.
#define ZELVANTO_HELP_AREA_HANDLERS(area, topic) \
    void area##_Open();                          \
    bool area##_MouseDown(int x, int y);         \
    void area##_MouseUp(int x, int y);
    ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_HELP_AREA_HANDLERS)
#undef ZELVANTO_HELP_AREA_HANDLERS

    // The items of the window's menu bar, by name, as their classes.
    std::shared_ptr<MenuItem> BearbeitenMenu() const { return Item<MenuItem>("BearbeitenMenu"); }
    std::shared_ptr<MenuItem> EditSelectAll() const { return Item<MenuItem>("EditSelectAll"); }
    std::shared_ptr<MenuItem> UntitledSeparator1() const { return Item<MenuItem>("UntitledSeparator1"); }
    std::shared_ptr<MenuItem> EditClear() const { return Item<MenuItem>("EditClear"); }
    std::shared_ptr<MenuItem> EditPaste() const { return Item<MenuItem>("EditPaste"); }
    std::shared_ptr<MenuItem> EditCopy() const { return Item<MenuItem>("EditCopy"); }
    std::shared_ptr<MenuItem> EditCut() const { return Item<MenuItem>("EditCut"); }
    std::shared_ptr<MenuItem> UntitledSeparator0() const { return Item<MenuItem>("UntitledSeparator0"); }
    std::shared_ptr<MenuItem> EditUndo() const { return Item<MenuItem>("EditUndo"); }
    std::shared_ptr<MenuItem> FileMenu() const { return Item<MenuItem>("FileMenu"); }
    std::shared_ptr<QuitMenuItem> FileQuit() const { return Item<QuitMenuItem>("FileQuit"); }
    std::shared_ptr<MenuItem> FileClose() const { return Item<MenuItem>("FileClose"); }
    std::shared_ptr<AppleMenuItem> AboutUpdate() const { return Item<AppleMenuItem>("AboutUpdate"); }
    std::shared_ptr<AppleMenuItem> AppleAbout() const { return Item<AppleMenuItem>("AppleAbout"); }

    // The controls the tests write, and the ones the window's own handlers use.
    TabPanel& TabPanel1() const { return Named<TabPanel>("TabPanel1"); }
    PushButton& PPCButton() const { return Named<PushButton>("PPCButton"); }
    PushButton& ExtensionsButton() const { return Named<PushButton>("ExtensionsButton"); }
    PushButton& FehlerButton() const { return Named<PushButton>("FehlerButton"); }
    Label& StaticTexts(std::int32_t index) const { return Named<Label>("StaticTexts", index); }

    Label& iModell() const { return Named<Label>("iModell"); }
    Label& iCPU() const { return Named<Label>("iCPU"); }
    Label& iRAM() const { return Named<Label>("iRAM"); }
    Label& iHD() const { return Named<Label>("iHD"); }
    Label& iVRAM() const { return Named<Label>("iVRAM"); }
    Label& iOpenCL() const { return Named<Label>("iOpenCL"); }
    Label& iMetal() const { return Named<Label>("iMetal"); }
    Label& i64bit() const { return Named<Label>("i64bit"); }
    Label& iOS() const { return Named<Label>("iOS"); }
    Label& iAppStore() const { return Named<Label>("iAppStore"); }

    AmpelCanvas& oModell() const { return Named<AmpelCanvas>("oModell"); }
    AmpelCanvas& oCPU() const { return Named<AmpelCanvas>("oCPU"); }
    AmpelCanvas& oRAM() const { return Named<AmpelCanvas>("oRAM"); }
    AmpelCanvas& oHD() const { return Named<AmpelCanvas>("oHD"); }
    AmpelCanvas& oVRAM() const { return Named<AmpelCanvas>("oVRAM"); }
    AmpelCanvas& oCL() const { return Named<AmpelCanvas>("oCL"); }
    AmpelCanvas& oMetal2() const { return Named<AmpelCanvas>("oMetal2"); }
    AmpelCanvas& o64() const { return Named<AmpelCanvas>("o64"); }
    AmpelCanvas& oOS() const { return Named<AmpelCanvas>("oOS"); }
    AmpelCanvas& oAppStore() const { return Named<AmpelCanvas>("oAppStore"); }
    AmpelCanvas& oSiri() const { return Named<AmpelCanvas>("oSiri"); }
    AmpelCanvas& oAutoUnlock() const { return Named<AmpelCanvas>("oAutoUnlock"); }
    AmpelCanvas& oApplePay() const { return Named<AmpelCanvas>("oApplePay"); }
    AmpelCanvas& oMetal() const { return Named<AmpelCanvas>("oMetal"); }
    AmpelCanvas& oAnruf() const { return Named<AmpelCanvas>("oAnruf"); }
    AmpelCanvas& oSMS() const { return Named<AmpelCanvas>("oSMS"); }
    AmpelCanvas& oHandoff() const { return Named<AmpelCanvas>("oHandoff"); }
    AmpelCanvas& oHotspot() const { return Named<AmpelCanvas>("oHotspot"); }
    AmpelCanvas& oAirdrop() const { return Named<AmpelCanvas>("oAirdrop"); }
    AmpelCanvas& oCloud() const { return Named<AmpelCanvas>("oCloud"); }

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void AddMenuHandlers();
    void BindHelpArea(Canvas& area, bool onFeatureTab);

    // The menu bar's item of this name as class I, or nullptr.
    template <class I>
    std::shared_ptr<I> Item(std::string_view name) const
    {
        const auto bar = MenuBar();
        return bar ? std::dynamic_pointer_cast<I>(bar->Find(name)) : nullptr;
    }
};
