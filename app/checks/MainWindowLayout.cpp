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

namespace {

enum class Kind {
    Lettering,    // SchriftZKCanvas
    Banner,       // KolmeraCanvas
    Button,
    Tabs,
    Band,         // plain canvas behind the column headings
    Help,         // plain canvas with a question mark
    Light,        // AmpelCanvas
    Icon,         // IconCanvas
    Value,        // value label of the grid, "?" until a test writes it
    GridText,     // row name or requirement
    Heading,      // column heading on the band
    FeatureText,  // description of a feature
};

struct ControlDef {
    Kind kind;
    const char* name;
    int index;  // in StaticTexts, else -1
    int left, top, width, height;
    int tab;    // TabPanelIndex: 0 on the window, 1 "Systemanforderungen", 2 "Feature-Check"
    const char* text = nullptr;
    PictureRef (*icon)() = nullptr;
};

constexpr int kLight = 133, kLightH = 18, kHelp = 13;

constexpr std::array<ControlDef, 101> kControls{{
    {Kind::Lettering, "Canvas3", -1, 162, 70, 310, 22, 0},
    {Kind::Banner, "Canvas1", -1, 0, 0, 640, 58, 0},
    {Kind::Button, "PPCButton", -1, 35, 676, 187, 20, 0, "PPC-Programme suchen"},
    {Kind::Button, "FehlerButton", -1, 419, 676, 187, 20, 0, "Fehler melden"},
    {Kind::Button, "ExtensionsButton", -1, 234, 676, 173, 20, 0, "Extensions suchen"},
    {Kind::Tabs, "TabPanel1", -1, 20, 98, 600, 566, 0},
    {Kind::Band, "Canvas2", -1, 29, 136, 582, 19, 1},
    {Kind::Help, "hModell", -1, 597, 170, kHelp, kHelp, 1},
    {Kind::Value, "iModell", -1, 313, 167, 110, 20, 1},
    {Kind::GridText, "StaticTexts", 9, 201, 167, 100, 20, 1, "Neueres"},
    {Kind::GridText, "StaticTexts", 0, 39, 167, 150, 20, 1, "Mac Modell"},
    {Kind::Help, "hAppStore", -1, 597, 458, kHelp, kHelp, 1},
    {Kind::Value, "iAppStore", -1, 313, 455, 100, 20, 1},
    {Kind::GridText, "StaticTexts", 23, 201, 455, 100, 20, 1, "Benötigt"},
    {Kind::GridText, "StaticTexts", 8, 39, 455, 150, 20, 1, "App Store"},
    {Kind::Light, "oAppStore", -1, 440, 456, kLight, kLightH, 1},
    {Kind::Help, "hOS", -1, 597, 426, kHelp, kHelp, 1},
    {Kind::Value, "iOS", -1, 313, 423, 100, 20, 1},
    {Kind::GridText, "StaticTexts", 22, 201, 423, 100, 20, 1, "10.6.6"},
    {Kind::GridText, "StaticTexts", 7, 39, 423, 150, 20, 1, "OS X Version"},
    {Kind::Light, "oOS", -1, 440, 424, kLight, kLightH, 1},
    {Kind::Help, "h64", -1, 597, 394, kHelp, kHelp, 1},
    {Kind::Help, "hOpenCL", -1, 597, 330, kHelp, kHelp, 1},
    {Kind::Help, "hVRAM", -1, 597, 298, kHelp, kHelp, 1},
    {Kind::Help, "hHD", -1, 597, 266, kHelp, kHelp, 1},
    {Kind::Help, "hRAM", -1, 597, 234, kHelp, kHelp, 1},
    {Kind::Help, "hCPU", -1, 597, 202, kHelp, kHelp, 1},
    {Kind::Heading, "StaticTexts", 24, 440, 135, 100, 20, 1, "Kompatibel"},
    {Kind::Value, "i64bit", -1, 313, 391, 100, 20, 1},
    {Kind::Value, "iOpenCL", -1, 313, 327, 100, 20, 1},
    {Kind::Value, "iVRAM", -1, 313, 295, 100, 20, 1},
    {Kind::Value, "iHD", -1, 313, 263, 100, 20, 1},
    {Kind::Value, "iRAM", -1, 313, 231, 100, 20, 1},
    {Kind::Value, "iCPU", -1, 313, 199, 100, 20, 1},
    {Kind::Heading, "StaticTexts", 25, 313, 136, 100, 20, 1, "Vorhanden"},
    {Kind::GridText, "StaticTexts", 21, 201, 391, 100, 20, 1, "Benötigt"},
    {Kind::GridText, "StaticTexts", 20, 201, 327, 100, 20, 1, "Empfohlen"},
    {Kind::GridText, "StaticTexts", 19, 201, 295, 100, 20, 1, "64 MB"},
    {Kind::GridText, "StaticTexts", 12, 201, 263, 100, 20, 1, "10 GB"},
    {Kind::GridText, "StaticTexts", 11, 201, 231, 100, 20, 1, "2,0 GB"},
    {Kind::GridText, "StaticTexts", 10, 201, 199, 100, 20, 1, "Intel"},
    {Kind::Heading, "StaticTexts", 26, 201, 136, 100, 20, 1, "Benötigt"},
    {Kind::GridText, "StaticTexts", 6, 39, 391, 150, 20, 1, "64-Bit-Modus"},
    {Kind::GridText, "StaticTexts", 5, 39, 327, 150, 20, 1, "OpenCL GPU"},
    {Kind::GridText, "StaticTexts", 4, 39, 295, 150, 20, 1, "Video-RAM"},
    {Kind::GridText, "StaticTexts", 3, 39, 263, 150, 20, 1, "Festplatte"},
    {Kind::GridText, "StaticTexts", 2, 39, 231, 150, 20, 1, "RAM (Arbeitsspeicher)"},
    {Kind::Heading, "StaticTexts", 27, 39, 135, 150, 20, 1, "Komponente"},
    {Kind::Light, "o64", -1, 440, 392, kLight, kLightH, 1},
    {Kind::Light, "oCL", -1, 440, 328, kLight, kLightH, 1},
    {Kind::Light, "oVRAM", -1, 440, 296, kLight, kLightH, 1},
    {Kind::Light, "oHD", -1, 440, 264, kLight, kLightH, 1},
    {Kind::Light, "oRAM", -1, 440, 232, kLight, kLightH, 1},
    {Kind::Light, "oCPU", -1, 440, 200, kLight, kLightH, 1},
    {Kind::GridText, "StaticTexts", 1, 39, 199, 150, 20, 1, "CPU"},
    {Kind::Icon, "fAnruf", -1, 40, 344, 50, 50, 2, nullptr, &anrufe_icon},
    {Kind::Icon, "fSMS", -1, 40, 396, 50, 50, 2, nullptr, &sms_icon},
    {Kind::Icon, "fHandoff", -1, 40, 448, 50, 50, 2, nullptr, &handoff_icon},
    {Kind::Icon, "fHotspot", -1, 40, 500, 50, 50, 2, nullptr, &hotspot_icon},
    {Kind::Icon, "fAirdrop", -1, 40, 552, 50, 50, 2, nullptr, &AirdropIcon},
    {Kind::Icon, "fCloud", -1, 40, 604, 50, 50, 2, nullptr, &icloud_drive_icon},
    {Kind::FeatureText, "StaticTexts", 13, 104, 358, 307, 20, 2, "Anrufe vom iPhone am Mac annehmen/starten"},
    {Kind::Light, "oAnruf", -1, 440, 360, kLight, kLightH, 2},
    {Kind::Help, "hAnruf", -1, 597, 362, kHelp, kHelp, 2},
    {Kind::FeatureText, "StaticTexts", 14, 104, 410, 307, 20, 2, "SMS vom iPhone am Mac senden/empfangen"},
    {Kind::Light, "oSMS", -1, 440, 412, kLight, kLightH, 2},
    {Kind::Help, "hSMS", -1, 597, 414, kHelp, kHelp, 2},
    {Kind::FeatureText, "StaticTexts", 18, 104, 462, 307, 20, 2, "Handoff - an Dokumenten weiterarbeiten"},
    {Kind::Light, "oHandoff", -1, 440, 464, kLight, kLightH, 2},
    {Kind::Help, "hHandoff", -1, 597, 466, kHelp, kHelp, 2},
    {Kind::FeatureText, "StaticTexts", 17, 105, 514, 307, 20, 2, "Instant Hotspot - iPhone als WLAN-Router nutzen"},
    {Kind::Light, "oHotspot", -1, 440, 516, kLight, kLightH, 2},
    {Kind::Help, "HHotspot", -1, 597, 518, kHelp, kHelp, 2},
    {Kind::FeatureText, "StaticTexts", 16, 104, 566, 307, 20, 2, "Airdrop - Dateien mit Mac und iOS tauschen"},
    {Kind::Light, "oAirdrop", -1, 440, 568, kLight, kLightH, 2},
    {Kind::Help, "hAirdrop", -1, 597, 570, kHelp, kHelp, 2},
    {Kind::FeatureText, "StaticTexts", 15, 104, 617, 307, 20, 2, "iCloud Drive - Ordner auf iCloud teilen"},
    {Kind::Light, "oCloud", -1, 440, 619, kLight, kLightH, 2},
    {Kind::Help, "hCloud", -1, 597, 621, kHelp, kHelp, 2},
    {Kind::Light, "oModell", -1, 440, 168, kLight, kLightH, 1},
    {Kind::GridText, "StaticTexts", 29, 39, 359, 150, 20, 1, "Metal"},
    {Kind::GridText, "StaticTexts", 30, 201, 359, 100, 20, 1, "Empfohlen"},
    {Kind::Value, "iMetal", -1, 313, 359, 100, 20, 1},
    {Kind::Light, "oMetal2", -1, 440, 360, kLight, kLightH, 1},
    {Kind::Help, "hMetal2", -1, 597, 362, kHelp, kHelp, 1},
    {Kind::Icon, "fMetal", -1, 40, 292, 50, 50, 2, nullptr, &metal},
    {Kind::FeatureText, "StaticTexts", 28, 104, 305, 307, 20, 2, "Metal - schnellere 3D Grafik"},
    {Kind::Light, "oMetal", -1, 440, 307, kLight, kLightH, 2},
    {Kind::Help, "hMetal", -1, 597, 309, kHelp, kHelp, 2},
    {Kind::Icon, "fSiri", -1, 40, 136, 50, 50, 2, nullptr, &Siri},
    {Kind::FeatureText, "StaticTexts", 31, 104, 149, 307, 20, 2, "Siri - der persönliche Sprachassistent"},
    {Kind::Light, "oSiri", -1, 440, 151, kLight, kLightH, 2},
    {Kind::Help, "hSiri", -1, 597, 153, kHelp, kHelp, 2},
    {Kind::Help, "hAutoUnlock", -1, 597, 205, kHelp, kHelp, 2},
    {Kind::Help, "hApplePay", -1, 597, 257, kHelp, kHelp, 2},
    {Kind::Light, "oApplePay", -1, 440, 255, kLight, kLightH, 2},
    {Kind::Light, "oAutoUnlock", -1, 440, 203, kLight, kLightH, 2},
    {Kind::FeatureText, "StaticTexts", 32, 104, 201, 307, 20, 2, "Auto Unlock - Mac mit iPhone entsperren"},
    {Kind::FeatureText, "StaticTexts", 33, 104, 253, 307, 20, 2, "Apple Pay -  bezahlen mit dem iPhone"},
    {Kind::Icon, "fApplePay", -1, 40, 240, 50, 50, 2, nullptr, &applePay},
    {Kind::Icon, "fAutoUnlock", -1, 40, 188, 50, 50, 2, nullptr, &AutoUnlockIcon},
}};

constexpr Color kGridText = Color::FromRGB(0x4C4C4C);
constexpr Color kHeadingText = Color::FromRGB(0xFFFFFF);
constexpr Color kFeatureText = Color::FromRGB(0x000000);
// The headings are white on this band; the grid's own text colour keeps the tab in one grey.
constexpr Color kBand = Color::FromRGB(0x4C4C4C);

Label* MakeLabel(Window& window, const ControlDef& def)
{
    auto* label = window.Add<Label>(def.name, def.index);
    const bool heading = def.kind == Kind::Heading;
    label->SetFont("System", 0, heading, false, false);
    label->SetTextColor(heading ? kHeadingText : def.kind == Kind::FeatureText ? kFeatureText : kGridText);
    label->SetText(def.kind == Kind::Value ? "?" : def.text);
    if (def.kind == Kind::FeatureText) label->SetLocks(true, true, false, false);
    return label;
}

} // namespace

void MainWindow::Layout()
{
    SetMenuBar(MenuBar1::Get());
    SetTitle("Zelvanto");
    SetSize(640, 716);
    SetMinimumSize(640, 400);
    SetMaximumSize(32000, 32000);
    SetFrame(DocumentWindow);
    SetResizeable(false);
    SetButtons(true, true, false);
    AddMenuHandlers();
}

void MainWindow::CreateControls()
{
    TabPanel* tabs = nullptr;
    for (const ControlDef& def : kControls) {
        Control* control = nullptr;
        switch (def.kind) {
        case Kind::Lettering: control = Add<SchriftZKCanvas>(def.name); break;
        case Kind::Banner: control = Add<KolmeraCanvas>(def.name); break;
        case Kind::Button: {
            auto* button = Add<PushButton>(def.name);
            button->SetFont("System", 0, false, false, false);
            button->SetCaption(def.text);
            button->SetLocks(true, false, false, true);
            control = button;
            break;
        }
        case Kind::Tabs:
            tabs = Add<TabPanel>(def.name);
            tabs->AppendTab("Systemanforderungen");
            tabs->AppendTab("Feature-Check");
            tabs->SetLocks(true, true, true, true);
            tabs->Change = [this](TabPanel&) { TabPanel1_Change(); };
            control = tabs;
            break;
        case Kind::Band: {
            auto* band = Add<Canvas>(def.name);
            band->Paint = [](Canvas&, Graphics& g) {
                g.SetForeColor(kBand);
                g.FillRect(0, 0, g.Width(), g.Height());
            };
            control = band;
            break;
        }
        case Kind::Help: {
            auto* area = Add<Canvas>(def.name);
            BindHelpArea(*area, def.tab == 2);
            control = area;
            break;
        }
        case Kind::Light: control = Add<AmpelCanvas>(def.name); break;
        case Kind::Icon: {
            auto* icon = Add<IconCanvas>(def.name);
            icon->SetBackdrop(def.icon());
            icon->SetLocks(true, true, false, false);
            control = icon;
            break;
        }
        case Kind::Value:
        case Kind::GridText:
        case Kind::Heading:
        case Kind::FeatureText: control = MakeLabel(*this, def); break;
        }
        control->SetBounds(def.left, def.top, def.width, def.height);
        if (def.tab > 0) tabs->Adopt(*control, def.tab);
    }
    PPCButton().Action = [this](PushButton&) { PPCButton_Action(); };
    ExtensionsButton().Action = [this](PushButton&) { ExtensionsButton_Action(); };
    FehlerButton().Action = [this](PushButton&) { FehlerButton_Action(); };
}
