// The main window as designed: its settings and its 101 controls in creation order, at their places in
// a window of 640 x 716.
#include "MainWindow.h"

#include "core/BundlePictures.h"
#include "core/IconCanvas.h"
#include "core/KolmeraCanvas.h"
#include "core/SchriftZKCanvas.h"
#include "core/MenuBar1.h"
#include "ui/Graphics.h"

#include <array>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Picks how a row is styled within the overload its slot's class selects: which label colour and
// text, and which plain canvases are a band or a help area.
enum class Kind {
    Lettering, // SchriftZKCanvas
    Banner,    // KolmeraCanvas
    Button,
    Tabs,
    Band,        // plain canvas behind the column headings
    Help,        // plain canvas with a question mark
    Light,       // AmpelCanvas
    Icon,        // IconCanvas
    Value,       // value label of the grid, "?" until a test writes it
    GridText,    // row name or requirement
    Heading,     // column heading on the band
    FeatureText, // description of a feature
};

// An element of the control array StaticTexts.
struct StaticText {
    // Index into staticTexts_, 0 to 33; the table uses each index once.
    int index;
};

// Where the window keeps a control: the member of its class, or its place in StaticTexts.
template <class... C>
using SlotOf = std::variant<C * MainWindow::*..., StaticText>;
using Slot = SlotOf<SchriftZKCanvas, KolmeraCanvas, PushButton, TabPanel, Canvas, AmpelCanvas, IconCanvas, Label>;

// One row of the design table: kind, where the control is kept, the name it is made under, its
// bounds in window coordinates, its tab, and for buttons and labels its text, for icons its
// picture function.
struct ControlDef {
    Kind kind;
    Slot slot;
    const char* name;
    int left, top, width, height;
    int tab; // TabPanelIndex: 0 on the window, 1 "Systemanforderungen", 2 "Feature-Check"
    // Null for value labels, whose text is always "?", and for every canvas row.
    const char* text = nullptr;
    // Set on every Icon row, which the IconCanvas style relies on, since it calls the function.
    PictureRef (*icon)() = nullptr;
};

// A row's slot and the name its control is made under, which is always the member's own name.
#define ZELVANTO_CONTROL(member) &MainWindow::member##_, #member
// Every StaticTexts element is made under the one name "StaticTexts" and told apart by its index.
#define ZELVANTO_TEXT(index) StaticText{index}, "StaticTexts"

// Lights are 133 x 18 and help areas 13 x 13, the same on both tabs.
constexpr int kLight = 133, kLightH = 18, kHelp = 13;

constexpr Color kGridText = Color::FromRGB(0x4C4C4C);
constexpr Color kHeadingText = Color::FromRGB(0xFFFFFF);
constexpr Color kFeatureText = Color::FromRGB(0x000000);
// The headings are white on this band; the grid's own text colour keeps the tab in one grey.
constexpr Color kBand = Color::FromRGB(0x4C4C4C);

void Style(Label& label, const ControlDef& def)
{
    // Only headings pass true in the first of SetFont's three flags.
    const bool heading = def.kind == Kind::Heading;
    label.SetFont("System", 0, heading, false, false);
    // White for headings, black for feature texts, and the grid grey for row names, requirements
    // and values.
    label.SetTextColor(heading ? kHeadingText : def.kind == Kind::FeatureText ? kFeatureText : kGridText);
    // Value labels start at "?" until a test writes them; every other label shows its row's text.
    label.SetText(def.kind == Kind::Value ? "?" : def.text);
    // Only feature texts set locks, with the first two true.
    if (def.kind == Kind::FeatureText) label.SetLocks(true, true, false, false);
}

void Style(PushButton& button, const ControlDef& def)
{
    button.SetFont("System", 0, false, false, false);
    button.SetCaption(def.text);
    // The three buttons along the bottom share this one lock setting.
    button.SetLocks(true, false, false, true);
}

void Style(TabPanel& tabs, const ControlDef&)
{
    // The append order fixes the tab numbers: rows with tab 1 go on "Systemanforderungen" and tab
    // 2 on "Feature-Check", through Adopt in CreateControls.
    tabs.AppendTab("Systemanforderungen");
    tabs.AppendTab("Feature-Check");
    tabs.SetLocks(true, true, true, true);
}

void Style(IconCanvas& icon, const ControlDef& def)
{
    // The picture comes from the row's function at creation, so each Icon row must set one.
    icon.SetBackdrop(def.icon());
    icon.SetLocks(true, true, false, false);
}

// The band and the help areas; the banner, the lettering and the lights draw themselves.
void Style(Canvas& canvas, const ControlDef& def)
{
    // Only Band and Help rows change anything here; any other kind passes through untouched.
    if (def.kind == Kind::Band) {
        // The band repaints its whole area in the grid grey on every paint, which is what makes
        // the white headings on it readable.
        canvas.Paint = [](Canvas&, Graphics& g) {
            g.SetForeColor(kBand);
            g.FillRect(0, 0, g.Width(), g.Height());
        };
    } else if (def.kind == Kind::Help) {
        // A help area is pressed like a button, from the keyboard too.
        canvas.SetAcceptFocus(true);
        // The feature tab's areas carry the question mark from creation; the others get it when they open.
        if (def.tab == 2) canvas.SetBackdrop(button_fragezeichen());
    }
}

} // namespace

void MainWindow::Layout()
{
    // Settings only; the controls are made in CreateControls. The designed size of 640 x 716 is
    // taller than the 540 Event_Open sets.
    SetMenuBar(MenuBar1::Get());
    SetTitle("Zelvanto");
    SetSize(640, 716);
    SetMinimumSize(640, 400);
    SetMaximumSize(32000, 32000);
    SetFrame(DocumentWindow);
    SetResizeable(false);
    SetButtons(true, true, false);
    // Registers the File Close handler, which quits the application.
    AddMenuHandlers();
}

void MainWindow::CreateControls()
{
    // Rows are made in table order. Any row with a tab above 0 must come after TabPanel1, which
    // the loop dereferences to adopt it; the first five rows all have tab 0. The 101 rows make
    // each of the 67 single controls once and each StaticTexts index 0 to 33 once, so no accessor
    // or StaticTexts lookup meets an empty slot after this. A row added beyond 101 needs the array
    // size raised.
    static constexpr std::array<ControlDef, 101> kControls{{
        {Kind::Lettering, ZELVANTO_CONTROL(Canvas3), 162, 70, 310, 22, 0},
        {Kind::Banner, ZELVANTO_CONTROL(Canvas1), 0, 0, 640, 58, 0},
        {Kind::Button, ZELVANTO_CONTROL(PPCButton), 35, 676, 187, 20, 0, "PPC-Programme suchen"},
        {Kind::Button, ZELVANTO_CONTROL(FehlerButton), 419, 676, 187, 20, 0, "Fehler melden"},
        {Kind::Button, ZELVANTO_CONTROL(ExtensionsButton), 234, 676, 173, 20, 0, "Extensions suchen"},
        {Kind::Tabs, ZELVANTO_CONTROL(TabPanel1), 20, 98, 600, 566, 0},
        {Kind::Band, ZELVANTO_CONTROL(Canvas2), 29, 136, 582, 19, 1},
        {Kind::Help, ZELVANTO_CONTROL(hModell), 597, 170, kHelp, kHelp, 1},
        {Kind::Value, ZELVANTO_CONTROL(iModell), 313, 167, 110, 20, 1},
        {Kind::GridText, ZELVANTO_TEXT(9), 201, 167, 100, 20, 1, "Neueres"},
        {Kind::GridText, ZELVANTO_TEXT(0), 39, 167, 150, 20, 1, "Mac Modell"},
        {Kind::Help, ZELVANTO_CONTROL(hAppStore), 597, 458, kHelp, kHelp, 1},
        {Kind::Value, ZELVANTO_CONTROL(iAppStore), 313, 455, 100, 20, 1},
        {Kind::GridText, ZELVANTO_TEXT(23), 201, 455, 100, 20, 1, "Benötigt"},
        {Kind::GridText, ZELVANTO_TEXT(8), 39, 455, 150, 20, 1, "App Store"},
        {Kind::Light, ZELVANTO_CONTROL(oAppStore), 440, 456, kLight, kLightH, 1},
        {Kind::Help, ZELVANTO_CONTROL(hOS), 597, 426, kHelp, kHelp, 1},
        {Kind::Value, ZELVANTO_CONTROL(iOS), 313, 423, 100, 20, 1},
        {Kind::GridText, ZELVANTO_TEXT(22), 201, 423, 100, 20, 1, "10.6.6"},
        {Kind::GridText, ZELVANTO_TEXT(7), 39, 423, 150, 20, 1, "OS X Version"},
        {Kind::Light, ZELVANTO_CONTROL(oOS), 440, 424, kLight, kLightH, 1},
        {Kind::Help, ZELVANTO_CONTROL(h64), 597, 394, kHelp, kHelp, 1},
        {Kind::Help, ZELVANTO_CONTROL(hOpenCL), 597, 330, kHelp, kHelp, 1},
        {Kind::Help, ZELVANTO_CONTROL(hVRAM), 597, 298, kHelp, kHelp, 1},
        {Kind::Help, ZELVANTO_CONTROL(hHD), 597, 266, kHelp, kHelp, 1},
        {Kind::Help, ZELVANTO_CONTROL(hRAM), 597, 234, kHelp, kHelp, 1},
        {Kind::Help, ZELVANTO_CONTROL(hCPU), 597, 202, kHelp, kHelp, 1},
        {Kind::Heading, ZELVANTO_TEXT(24), 440, 135, 100, 20, 1, "Kompatibel"},
        {Kind::Value, ZELVANTO_CONTROL(i64bit), 313, 391, 100, 20, 1},
        {Kind::Value, ZELVANTO_CONTROL(iOpenCL), 313, 327, 100, 20, 1},
        {Kind::Value, ZELVANTO_CONTROL(iVRAM), 313, 295, 100, 20, 1},
        {Kind::Value, ZELVANTO_CONTROL(iHD), 313, 263, 100, 20, 1},
        {Kind::Value, ZELVANTO_CONTROL(iRAM), 313, 231, 100, 20, 1},
        {Kind::Value, ZELVANTO_CONTROL(iCPU), 313, 199, 100, 20, 1},
        {Kind::Heading, ZELVANTO_TEXT(25), 313, 136, 100, 20, 1, "Vorhanden"},
        {Kind::GridText, ZELVANTO_TEXT(21), 201, 391, 100, 20, 1, "Benötigt"},
        {Kind::GridText, ZELVANTO_TEXT(20), 201, 327, 100, 20, 1, "Empfohlen"},
        {Kind::GridText, ZELVANTO_TEXT(19), 201, 295, 100, 20, 1, "64 MB"},
        {Kind::GridText, ZELVANTO_TEXT(12), 201, 263, 100, 20, 1, "10 GB"},
        {Kind::GridText, ZELVANTO_TEXT(11), 201, 231, 100, 20, 1, "2,0 GB"},
        {Kind::GridText, ZELVANTO_TEXT(10), 201, 199, 100, 20, 1, "Intel"},
        {Kind::Heading, ZELVANTO_TEXT(26), 201, 136, 100, 20, 1, "Benötigt"},
        {Kind::GridText, ZELVANTO_TEXT(6), 39, 391, 150, 20, 1, "64-Bit-Modus"},
        {Kind::GridText, ZELVANTO_TEXT(5), 39, 327, 150, 20, 1, "OpenCL GPU"},
        {Kind::GridText, ZELVANTO_TEXT(4), 39, 295, 150, 20, 1, "Video-RAM"},
        {Kind::GridText, ZELVANTO_TEXT(3), 39, 263, 150, 20, 1, "Festplatte"},
        {Kind::GridText, ZELVANTO_TEXT(2), 39, 231, 150, 20, 1, "RAM (Arbeitsspeicher)"},
        {Kind::Heading, ZELVANTO_TEXT(27), 39, 135, 150, 20, 1, "Komponente"},
        {Kind::Light, ZELVANTO_CONTROL(o64), 440, 392, kLight, kLightH, 1},
        {Kind::Light, ZELVANTO_CONTROL(oCL), 440, 328, kLight, kLightH, 1},
        {Kind::Light, ZELVANTO_CONTROL(oVRAM), 440, 296, kLight, kLightH, 1},
        {Kind::Light, ZELVANTO_CONTROL(oHD), 440, 264, kLight, kLightH, 1},
        {Kind::Light, ZELVANTO_CONTROL(oRAM), 440, 232, kLight, kLightH, 1},
        {Kind::Light, ZELVANTO_CONTROL(oCPU), 440, 200, kLight, kLightH, 1},
        {Kind::GridText, ZELVANTO_TEXT(1), 39, 199, 150, 20, 1, "CPU"},
        {Kind::Icon, ZELVANTO_CONTROL(fAnruf), 40, 344, 50, 50, 2, nullptr, &anrufe_icon},
        {Kind::Icon, ZELVANTO_CONTROL(fSMS), 40, 396, 50, 50, 2, nullptr, &sms_icon},
        {Kind::Icon, ZELVANTO_CONTROL(fHandoff), 40, 448, 50, 50, 2, nullptr, &handoff_icon},
        {Kind::Icon, ZELVANTO_CONTROL(fHotspot), 40, 500, 50, 50, 2, nullptr, &hotspot_icon},
        {Kind::Icon, ZELVANTO_CONTROL(fAirdrop), 40, 552, 50, 50, 2, nullptr, &AirdropIcon},
        {Kind::Icon, ZELVANTO_CONTROL(fCloud), 40, 604, 50, 50, 2, nullptr, &icloud_drive_icon},
        {Kind::FeatureText, ZELVANTO_TEXT(13), 104, 358, 307, 20, 2, "Anrufe vom iPhone am Mac annehmen/starten"},
        {Kind::Light, ZELVANTO_CONTROL(oAnruf), 440, 360, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hAnruf), 597, 362, kHelp, kHelp, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(14), 104, 410, 307, 20, 2, "SMS vom iPhone am Mac senden/empfangen"},
        {Kind::Light, ZELVANTO_CONTROL(oSMS), 440, 412, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hSMS), 597, 414, kHelp, kHelp, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(18), 104, 462, 307, 20, 2, "Handoff - an Dokumenten weiterarbeiten"},
        {Kind::Light, ZELVANTO_CONTROL(oHandoff), 440, 464, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hHandoff), 597, 466, kHelp, kHelp, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(17), 105, 514, 307, 20, 2, "Instant Hotspot - iPhone als WLAN-Router nutzen"},
        {Kind::Light, ZELVANTO_CONTROL(oHotspot), 440, 516, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(HHotspot), 597, 518, kHelp, kHelp, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(16), 104, 566, 307, 20, 2, "Airdrop - Dateien mit Mac und iOS tauschen"},
        {Kind::Light, ZELVANTO_CONTROL(oAirdrop), 440, 568, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hAirdrop), 597, 570, kHelp, kHelp, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(15), 104, 617, 307, 20, 2, "iCloud Drive - Ordner auf iCloud teilen"},
        {Kind::Light, ZELVANTO_CONTROL(oCloud), 440, 619, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hCloud), 597, 621, kHelp, kHelp, 2},
        {Kind::Light, ZELVANTO_CONTROL(oModell), 440, 168, kLight, kLightH, 1},
        {Kind::GridText, ZELVANTO_TEXT(29), 39, 359, 150, 20, 1, "Metal"},
        {Kind::GridText, ZELVANTO_TEXT(30), 201, 359, 100, 20, 1, "Empfohlen"},
        {Kind::Value, ZELVANTO_CONTROL(iMetal), 313, 359, 100, 20, 1},
        {Kind::Light, ZELVANTO_CONTROL(oMetal2), 440, 360, kLight, kLightH, 1},
        {Kind::Help, ZELVANTO_CONTROL(hMetal2), 597, 362, kHelp, kHelp, 1},
        {Kind::Icon, ZELVANTO_CONTROL(fMetal), 40, 292, 50, 50, 2, nullptr, &metal},
        {Kind::FeatureText, ZELVANTO_TEXT(28), 104, 305, 307, 20, 2, "Metal - schnellere 3D Grafik"},
        {Kind::Light, ZELVANTO_CONTROL(oMetal), 440, 307, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hMetal), 597, 309, kHelp, kHelp, 2},
        {Kind::Icon, ZELVANTO_CONTROL(fSiri), 40, 136, 50, 50, 2, nullptr, &Siri},
        {Kind::FeatureText, ZELVANTO_TEXT(31), 104, 149, 307, 20, 2, "Siri - der persönliche Sprachassistent"},
        {Kind::Light, ZELVANTO_CONTROL(oSiri), 440, 151, kLight, kLightH, 2},
        {Kind::Help, ZELVANTO_CONTROL(hSiri), 597, 153, kHelp, kHelp, 2},
        {Kind::Help, ZELVANTO_CONTROL(hAutoUnlock), 597, 205, kHelp, kHelp, 2},
        {Kind::Help, ZELVANTO_CONTROL(hApplePay), 597, 257, kHelp, kHelp, 2},
        {Kind::Light, ZELVANTO_CONTROL(oApplePay), 440, 255, kLight, kLightH, 2},
        {Kind::Light, ZELVANTO_CONTROL(oAutoUnlock), 440, 203, kLight, kLightH, 2},
        {Kind::FeatureText, ZELVANTO_TEXT(32), 104, 201, 307, 20, 2, "Auto Unlock - Mac mit iPhone entsperren"},
        {Kind::FeatureText, ZELVANTO_TEXT(33), 104, 253, 307, 20, 2, "Apple Pay -  bezahlen mit dem iPhone"},
        {Kind::Icon, ZELVANTO_CONTROL(fApplePay), 40, 240, 50, 50, 2, nullptr, &applePay},
        {Kind::Icon, ZELVANTO_CONTROL(fAutoUnlock), 40, 188, 50, 50, 2, nullptr, &AutoUnlockIcon},
    }};
#undef ZELVANTO_CONTROL
#undef ZELVANTO_TEXT

    for (const ControlDef& def : kControls) {
        // The visit picks the branch by the slot's type: a StaticText builds a Label, and any
        // member pointer builds that member's class.
        Control& control = std::visit(
            [&](auto slot) -> Control& {
                // if constexpr keeps the StaticText branch from being compiled for member slots,
                // and the other way round.
                if constexpr (std::is_same_v<decltype(slot), StaticText>) {
                    // at checks the index against the 34 elements before the new label is stored,
                    // and the label is made with that same index.
                    Label* label = staticTexts_.at(slot.index) = Add<Label>(def.name, slot.index);
                    Style(*label, def);
                    return *label;
                } else {
                    // Add is handed the member pointer and the name; the accessors read that
                    // member afterwards.
                    auto* made = Add(slot, def.name);
                    // Overload resolution on the made control's class picks the Style above.
                    Style(*made, def);
                    return *made;
                }
            },
            def.slot);
        // Bounds are window coordinates, set before the control is adopted by a tab.
        control.SetBounds(def.left, def.top, def.width, def.height);
        // Tab 0 controls stay on the window itself; 1 and 2 go to the panel's first and second
        // appended tab.
        if (def.tab > 0) TabPanel1().Adopt(control, def.tab);
    }
    // Handlers are bound only after the loop, since each accessor needs its control made.
    TabPanel1().Change = [this](TabPanel&) { TabPanel1_Change(); };
    PPCButton().Action = [this](PushButton&) { PPCButton_Action(); };
    ExtensionsButton().Action = [this](PushButton&) { ExtensionsButton_Action(); };
    FehlerButton().Action = [this](PushButton&) { FehlerButton_Action(); };
    // BindHelpAreas hooks every help area's press, release and open to its handlers, which also
    // needs the areas made.
    BindHelpAreas();
    // The buttons and the tabs keep the window's designed order (its tab indices); the help areas,
    // which take the focus here only, follow the tabs row by row, and last comes the banner (a link).
    std::vector<Control*> order{&PPCButton(), &FehlerButton(), &ExtensionsButton(), &TabPanel1()};
#define ZELVANTO_AREA_IN_ORDER(area, topic) order.push_back(&area());
    // Help areas enter the focus order in their macro's listing order, not the table's, hModell
    // first and hCloud last.
    ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_AREA_IN_ORDER)
#undef ZELVANTO_AREA_IN_ORDER
    order.push_back(&Canvas1());
    SetTabOrder(order);
    // ArrangeRows runs last, once every control has its bounds and its tab.
    ArrangeRows();
}
