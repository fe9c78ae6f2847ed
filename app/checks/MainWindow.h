#pragma once

#include "ratings/TrafficLevel.h"

#include "core/AmpelCanvas.h"
#include "core/IconCanvas.h"
#include "core/KolmeraCanvas.h"
#include "core/SchriftZKCanvas.h"
#include "runtime/Exceptions.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"
#include "ui/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The main window's single controls, by class and name; StaticTexts is the window's one control array.
// Each has a member of its own name that returns it as its class (iCPU() is the label "iCPU").
// clang-format off
#define ZELVANTO_MAIN_WINDOW_CONTROLS(X)                                                                      \
    X(KolmeraCanvas, Canvas1) X(Canvas, Canvas2) X(SchriftZKCanvas, Canvas3) X(TabPanel, TabPanel1)             \
    X(PushButton, PPCButton) X(PushButton, ExtensionsButton) X(PushButton, FehlerButton)                        \
    X(Label, iModell) X(Label, iCPU) X(Label, iRAM) X(Label, iHD) X(Label, iVRAM) X(Label, iOpenCL)              \
    X(Label, iMetal) X(Label, i64bit) X(Label, iOS) X(Label, iAppStore)                                         \
    X(AmpelCanvas, oModell) X(AmpelCanvas, oCPU) X(AmpelCanvas, oRAM) X(AmpelCanvas, oHD)                       \
    X(AmpelCanvas, oVRAM) X(AmpelCanvas, oCL) X(AmpelCanvas, oMetal2) X(AmpelCanvas, o64) X(AmpelCanvas, oOS)    \
    X(AmpelCanvas, oAppStore) X(AmpelCanvas, oSiri) X(AmpelCanvas, oAutoUnlock) X(AmpelCanvas, oApplePay)        \
    X(AmpelCanvas, oMetal) X(AmpelCanvas, oAnruf) X(AmpelCanvas, oSMS) X(AmpelCanvas, oHandoff)                 \
    X(AmpelCanvas, oHotspot) X(AmpelCanvas, oAirdrop) X(AmpelCanvas, oCloud)                                    \
    X(Canvas, hModell) X(Canvas, hCPU) X(Canvas, hRAM) X(Canvas, hHD) X(Canvas, hVRAM) X(Canvas, hOpenCL)         \
    X(Canvas, hMetal2) X(Canvas, h64) X(Canvas, hOS) X(Canvas, hAppStore) X(Canvas, hSiri) X(Canvas, hAutoUnlock) \
    X(Canvas, hApplePay) X(Canvas, hMetal) X(Canvas, hAnruf) X(Canvas, hSMS) X(Canvas, hHandoff)                \
    X(Canvas, HHotspot) X(Canvas, hAirdrop) X(Canvas, hCloud)                                                   \
    X(IconCanvas, fSiri) X(IconCanvas, fAutoUnlock) X(IconCanvas, fApplePay) X(IconCanvas, fMetal)              \
    X(IconCanvas, fAnruf) X(IconCanvas, fSMS) X(IconCanvas, fHandoff) X(IconCanvas, fHotspot)                   \
    X(IconCanvas, fAirdrop) X(IconCanvas, fCloud)
// clang-format on

// The main window's help areas and the help topic each opens: both Metal areas explain the same thing,
// the scanners' topics have no area here, and the Instant Hotspot area is named with a capital H.
// clang-format off
#define ZELVANTO_MAIN_WINDOW_HELP_AREAS(X)                                                                   \
    X(hModell, ShowModell) X(hCPU, ShowCPU) X(hRAM, ShowRAM) X(hHD, ShowHD) X(hVRAM, ShowVRAM)              \
    X(hOpenCL, ShowOpenCL) X(hMetal2, ShowMetal) X(h64, Show64) X(hOS, ShowOS) X(hAppStore, ShowAppStore)   \
    X(hSiri, ShowSiri) X(hAutoUnlock, ShowAutoUnlock) X(hApplePay, ShowApplePay) X(hMetal, ShowMetal)       \
    X(hAnruf, ShowAnruf) X(hSMS, ShowSMS) X(hHandoff, ShowHandoff) X(HHotspot, ShowHotspot)                 \
    X(hAirdrop, ShowAirdrop) X(hCloud, ShowCloud)
// clang-format on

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

    // The controls, made by CreateControls. StaticTexts: OutOfBoundsException outside 0 to 33.
#define ZELVANTO_CONTROL_ACCESSOR(Class, name) \
    Class& name() const { return *name##_; }
    ZELVANTO_MAIN_WINDOW_CONTROLS(ZELVANTO_CONTROL_ACCESSOR)
#undef ZELVANTO_CONTROL_ACCESSOR
    Label& StaticTexts(std::int32_t index) const;

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    void AddMenuHandlers();
    void BindHelpAreas();
    void ArrangeRows();

    // The menu bar's item of this name as class I, or nullptr.
    template <class I>
    std::shared_ptr<I> Item(std::string_view name) const
    {
        const auto bar = MenuBar();
        return bar ? std::dynamic_pointer_cast<I>(bar->Find(name)) : nullptr;
    }

#define ZELVANTO_CONTROL_MEMBER(Class, name) Class* name##_ = nullptr;
    ZELVANTO_MAIN_WINDOW_CONTROLS(ZELVANTO_CONTROL_MEMBER)
#undef ZELVANTO_CONTROL_MEMBER
    std::array<Label*, 34> staticTexts_{};
};
