/*
 * Runs the main window's system checks and shows each result as a label text and a coloured bar,
 * and answers its buttons, tab change and menu. Event_Open calls Test, which runs the tests in a
 * fixed order: TestModell fills ModelType and ModelMajor before TestFeatures and TestMetal rate
 * the model family from them, and TestOS sets the OS light before TestFeatures copies it to the
 * iCloud light. Most tests write a start and an end marker through Module1::MLog, so a missing end
 * marker points at the test that threw.
 */
#include "MainWindow.h"
#include "BluetoothFindings.h"

#include "ratings/FeatureRatings.h"
#include "ratings/ModelTable.h"
#include "ratings/RequirementRatings.h"
#include "ratings/SysctlInt32.h"

#include "core/BundlePictures.h"
#include "core/Module1.h"
#include "core/NotNil.h"
#include "core/Settings.h"
#include "entries/DarwinQXTEntries.h"
#include "entries/FolderItemExtensionsQXTEntries.h"
#include "entries/LaunchServicesGlobalsQXTEntries.h"
#include "entries/OpenCLQXTEntries.h"
#include "entries/SystemInformationQXTEntries.h"
#include "reporter/ForumFenster.h"
#include "runtime/HostArray.h"
#include "runtime/TextFunctions.h"
#include "scanners/Programme.h"
#include "scanners/SystemExtensionsWindow.h"
#include "log/DebugLog.h"
#include "services/Gestalt.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/MsgBox.h"
#include "ui/ShowURL.h"

#include <string>
#include <string_view>

namespace {

PictureRef Bar(TrafficLevel level)
{
    // Red and any value outside the three named levels fall through to the red bar.
    switch (level) {
    case TrafficLevel::Green: return Anzeigebalken_grun();
    case TrafficLevel::Yellow: return Anzeigebalken_gelb();
    case TrafficLevel::Red: break;
    }
    return Anzeigebalken_rot();
}

void ShowRating(Label& value, AmpelCanvas& light, const Rating& rating)
{
    value.SetText(rating.label);
    light.SetImage(Bar(rating.level));
}

// Runs one requirement test between its log lines ("MainWindow.TestCPU 1" and "... 2") and shows what
// it rates; a test that throws leaves the second line out.
template <class Rate>
void RunTest(std::string_view test, Label& value, AmpelCanvas& light, Rate rate)
{
    const std::string marker = "MainWindow." + std::string(test);
    Module1::MLog(marker + " 1");
    ShowRating(value, light, rate());
    Module1::MLog(marker + " 2");
}

// Volume 0; using a nil one raises, as the framework does.
Ref<FolderItem> StartupVolume()
{
    Ref<FolderItem> volume = FolderItem::Volume(0);
    NotNil(volume);
    return volume;
}

} // namespace

std::shared_ptr<MainWindow> MainWindow::Get() { return OpenOrNew<MainWindow>(); }

Label& MainWindow::StaticTexts(std::int32_t index) const
{
    // Rejects negative indices, indices past the 34 slots and slots CreateControls never filled,
    // each with the index in the message.
    if (index < 0 || index >= static_cast<std::int32_t>(staticTexts_.size()) || !staticTexts_[index])
        throw OutOfBoundsException("no control StaticTexts at index " + std::to_string(index));
    return *staticTexts_[index];
}

void MainWindow::AddMenuHandlers()
{
    AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

void MainWindow::Event_Open()
{
    // The window opens at 540, the height TabPanel1_Change gives every tab value but 1, although
    // Layout designs it at 716.
    SetHeight(540);
    Module1::MLog("MainWindow.Open 1");
    Test();
    Module1::MLog("MainWindow.Open 2");
}

// Closing the main window and its File Close item both quit with code 0.
void MainWindow::Event_Close() { Application::Quit(0); }

bool MainWindow::_FileClose_Action()
{
    Application::Quit(0);
    return true;
}

void MainWindow::PPCButton_Action() { Programme::Get()->Show(); }

void MainWindow::ExtensionsButton_Action() { SystemExtensionsWindow::Get()->Show(); }

// With the Option key the page goes to the browser and the forum window is left alone (when no browser
// opens, the user is given the address to open it by hand); without it a second click loads the page
// again into the window already open.
void MainWindow::FehlerButton_Action()
{
    if (Keyboard::AsyncOptionKey()) {
        const std::string page = Settings::FeedbackPage();
        if (!ShowURL(page))
            MsgBox("Der Webbrowser konnte nicht geöffnet werden. Sie erreichen die Seite unter dieser Adresse:\n" +
                   page);
        return;
    }
    ForumFenster::Get()->Show();
    ForumFenster::Get()->web().LoadURL(Settings::FeedbackPage());
}

// Panel value 1 gets the full designed height of 716; every other value returns to 540.
void MainWindow::TabPanel1_Change() { SetHeight(TabPanel1().Value() == 1 ? 716 : 540); }

void MainWindow::Test()
{
    Module1::MLog("MainWindow.Test 1");
    TestCPU();
    Test64();
    TestHD();
    TestRAM();
    TestVRAM();
    TestCL();
    TestOS();
    TestAppStore();
    TestModell();
    TestFeatures();
    TestMetal();
    Module1::MLog("MainWindow.Test 2");
}

void MainWindow::TestCPU()
{
    RunTest("TestCPU", iCPU(), oCPU(), [] { return RequirementRatings::CPU(SystemInformationQXT::CPUSpeed()); });
}

void MainWindow::Test64()
{
    RunTest("Test64", i64bit(), o64(), [this] { return RequirementRatings::SixtyFourBit(is64bit()); });
}

bool MainWindow::is64bit()
{
    Module1::MLog("MainWindow.is64bit 1");
    try {
        // Reads hw.cpufamily by name through sysctl: the name is first turned into a MIB, then the
        // MIB is queried.
        const Ref<MemoryBlock> address = DarwinGlobalsQXT::SystemControlNameToMIBQXT("hw.cpufamily");
        const Ref<MemoryBlock> value = DarwinGlobalsQXT::SystemControlQXT(address);
        // No value means false, the same answer as a thrown RuntimeException.
        if (!value) return false;
        const std::int32_t family = SysctlInt32(*value);
        if (const auto known = RequirementRatings::CpuFamilyIs64Bit(family)) return *known;
        // An unknown family is logged in hex before being counted as 64-bit.
        System::DebugLog("Unknown CPU family: " + Text::Hex(family));
        return true; // a family newer than the table
    } catch (const RuntimeException&) {
        return false;
    }
}

void MainWindow::TestHD()
{
    RunTest("TestHD", iHD(), oHD(), [] {
        // StartupVolume is fetched once per size, so each call checks volume 0 for nil again; free
        // and total are both in KB.
        const std::int64_t freeKB = folderitemMainExtensionQXT::VolumeFreeSizeKBQXT(StartupVolume());
        const std::int64_t totalKB = folderitemMainExtensionQXT::VolumeSizeKBQXT(StartupVolume());
        return RequirementRatings::HD(totalKB, freeKB);
    });
}

void MainWindow::TestRAM()
{
    RunTest("TestRAM", iRAM(), oRAM(), [] { return RequirementRatings::RAM(SystemInformationQXT::PhysicalRAM()); });
}

void MainWindow::TestVRAM()
{
    RunTest("TestVRAM", iVRAM(), oVRAM(), [] { return RequirementRatings::VRAM(SystemInformationQXT::MacVRAMSize()); });
}

void MainWindow::TestCL()
{
    if (!OpenCLQXT::Available()) {
        // Without Corvalin the row keeps "?" and no light, as the start-up notice told the user.
        System::DebugLog("MainWindow.TestCL: OpenCL not tested, Corvalin is not loaded");
        return;
    }
    RunTest("TestCL", iOpenCL(), oCL(), [] {
        const auto devices = Ref<HostArray>::Adopt(HostArray::From(OpenCLQXT::AllDevices(4)));
        // An empty device list gives an upper bound of -1, which is what the rating and the branch
        // below receive.
        const std::int64_t upperBound = NotNil(devices).UBound();
        // No OpenCL at all and a processor-only one read the same on screen; the log tells them apart.
        if (upperBound < 0) {
            const std::int64_t platforms = OpenCLQXT::PlatformCount();
            System::DebugLog(platforms == 0 ? std::string("MainWindow.TestCL: no OpenCL platform")
                                            : "MainWindow.TestCL: " + std::to_string(platforms) +
                                                  " OpenCL platform(s), no GPU device");
        }
        // The rating receives the raw upper bound, so 0 means one GPU device and -1 none.
        return RequirementRatings::OpenCL(upperBound);
    });
}

void MainWindow::TestOS()
{
    Module1::MLog("MainWindow.TestOS 1");
    // The three parts start at 0 and are read with the sys1, sys2 and sys3 selectors in that
    // order.
    std::int32_t major = 0, minor = 0, bugFix = 0;
    System::Gestalt("sys1", major);
    System::Gestalt("sys2", minor);
    System::Gestalt("sys3", bugFix);
    const Rating rating = RequirementRatings::OS(major, minor, bugFix);
    ShowRating(iOS(), oOS(), rating);
    // Only the red outcome writes the closing marker.
    if (rating.level == TrafficLevel::Red) Module1::MLog("MainWindow.TestOS 2");
}

void MainWindow::TestAppStore()
{
    RunTest("TestAppStore", iAppStore(), oAppStore(), [] {
        // Only the bundle identifier is given; the lookup's result counts as found when it
        // converts to true.
        const bool found =
            bool(LaunchServicesGlobalsQXT::LaunchServicesFindApplicationForInfoQXT("", "com.apple.appstore", ""));
        return RequirementRatings::AppStore(found);
    });
}

void MainWindow::TestModell()
{
    Module1::MLog("MainWindow.TestModell 1");
    const std::string identifier = SystemInformationQXT::MacModel();
    // Siri starts red and becomes the family's Siri light only when the model light is green, so a
    // model rated red or yellow never shows Siri green.
    oSiri().SetImage(Anzeigebalken_rot());
    iModell().SetText(identifier);
    System::DebugLog("Mac Modell: " + identifier);
    CheckModell(identifier);
    // RateFamily reads the members CheckModell has just filled, which is why CheckModell must run
    // first.
    const FamilyRating rating = RateFamily(ModelType, ModelMajor);
    oModell().SetImage(Bar(rating.modelLight));
    if (rating.modelLight == TrafficLevel::Green) oSiri().SetImage(Bar(rating.siriLight));
}

// Appends to ModelType rather than replacing it: it runs once per window.
void MainWindow::CheckModell(std::string_view identifier)
{
    Module1::MLog("MainWindow.CheckModell 1");
    const ModelParts parts = SplitModelIdentifier(identifier);
    ModelType += parts.family;
    // Without a major number ModelMajor stays 0 and ModelMinor keeps its value; the family part is
    // already appended.
    if (!parts.major) {
        Module1::MLog("MainWindow.CheckModell 2");
        return;
    }
    ModelMajor = *parts.major;
    if (parts.minor) ModelMinor = *parts.minor;
}

TrafficLevel MainWindow::TestFeaturesBlueTooth()
{
    // Throws when no application is registered or it keeps no findings, and such an exception ends
    // Test.
    const BluetoothFindings& app = BluetoothFindings::Current();
    return FeatureRatings::Bluetooth(app.BluetoothLowEnergySupported, app.LMPState);
}

TrafficLevel MainWindow::TestFeaturesMacModel() { return RateFamily(ModelType, ModelMajor).modelLevel; }

void MainWindow::TestFeatures()
{
    // The iCloud light takes whatever picture TestOS left on the OS light, so TestOS must run
    // before this.
    oCloud().SetImage(oOS().Image());
    const TrafficLevel bluetooth = TestFeaturesBlueTooth();
    const BluetoothFindings& app = BluetoothFindings::Current();
    const FeatureRatings::FeatureLights lights =
        FeatureRatings::Lights(bluetooth, TestFeaturesMacModel(), app.HandoffSupported, app.InstantHotspotSupported);
    const PictureRef shared = Bar(lights.shared);
    for (AmpelCanvas* light : {&oAirdrop(), &oHotspot(), &oSMS(), &oHandoff(), &oAnruf(), &oApplePay(), &oAutoUnlock()})
        light->SetImage(shared);
    oHandoff().SetImage(Bar(lights.handoff));
    oHotspot().SetImage(Bar(lights.hotspot));
    Module1::MLog("MainWindow.TestFeatures 2");
}

void MainWindow::TestMetal()
{
    // From the rating, not the light's picture: a bar picture the bundle cannot give is nil for every
    // colour alike.
    const TrafficLevel metal = RateFamily(ModelType, ModelMajor).metalLight;
    oMetal().SetImage(Bar(metal));
    // A red Metal light shows "nicht möglich" with a yellow requirement bar; yellow and green show
    // "unterstützt" with a green one.
    const bool red = metal == TrafficLevel::Red;
    iMetal().SetText(red ? "nicht möglich" : "unterstützt");
    oMetal2().SetImage(Bar(red ? TrafficLevel::Yellow : TrafficLevel::Green));
}
