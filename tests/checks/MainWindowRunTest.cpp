/*
 * Runs the main window's checks on machine profiles and reads the outcome back as ten value texts
 * and twenty light letters. One table covers several machines, from supported to too old to
 * failing system reads. The other tests pin the log's marker sequence on a supported Mac, how a
 * raising call or a nil device array ends the checks partway, the OpenCL log line for each GPU and
 * platform count, and how CheckModell splits and appends model names.
 */
#include "MainWindowFixture.h"

#include "log/DebugLog.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Both fields are positional: expected values and letters follow the order in which Read visits
// the controls.
struct Outcome {
    // iModell, iCPU, iRAM, iHD, iVRAM, iOpenCL, iMetal, i64bit, iOS, iAppStore
    Lines values;
    // oModell oCPU oRAM oHD oVRAM oCL oMetal2 o64 oOS oAppStore, then
    // oSiri oAutoUnlock oApplePay oMetal oAnruf oSMS oHandoff oHotspot oAirdrop oCloud
    std::string lights;
};

class MainWindowRunTest : public MainWindowFixture {
protected:
    static Outcome Read(const MainWindow& w)
    {
        Outcome o;
        for (Label* label : {&w.iModell(), &w.iCPU(), &w.iRAM(), &w.iHD(), &w.iVRAM(), &w.iOpenCL(), &w.iMetal(),
                             &w.i64bit(), &w.iOS(), &w.iAppStore()})
            o.values.push_back(label->Text());
        for (AmpelCanvas* light : {&w.oModell(), &w.oCPU(), &w.oRAM(), &w.oHD(), &w.oVRAM(), &w.oCL(), &w.oMetal2(),
                                   &w.o64(), &w.oOS(), &w.oAppStore()})
            o.lights += LightOf(*light);
        // A space parts the requirement lights from the feature lights, so each expected string is
        // ten letters, a space and ten more.
        o.lights += ' ';
        for (AmpelCanvas* light : {&w.oSiri(), &w.oAutoUnlock(), &w.oApplePay(), &w.oMetal(), &w.oAnruf(), &w.oSMS(),
                                   &w.oHandoff(), &w.oHotspot(), &w.oAirdrop(), &w.oCloud()})
            o.lights += LightOf(*light);
        return o;
    }
};

TEST_F(MainWindowRunTest, EveryRowOnMachinesOfDifferentOutcomes)
{
    const struct {
        const char* name;
        std::string machine;
        // Set into the fake companions as the GPU device count before the window runs its checks.
        intptr_t gpus;
        Outcome expected;
        // The default lets cases without a line leave the field out of their initialiser.
        const char* logLine = nullptr; // a line the run writes besides its markers
    } cases[] = {
        {"supported before the probe",
         SupportedMac(),
         1,
         {{"MacBookPro11,3", "Intel 2.3 GHz", "16.0 GB", "488/120 GB", "2048 MB", "Ja", "unterstützt", "Ja", "10.12.1",
           "Installiert"},
          "GGGGGGGGGG GYYGYYYYYG"}},
        {"too old",
         R"("model": "MacBook2,1", "cpuSpeedHz": 2.0e9, "physicalMemoryBytes": 1073741824,
            "videoMemoryBytes": 67108864, "volume": {"totalBytes": 80000000000, "freeBytes": 5000000000},
            "sysctl": {"hw.cpufamily": 1943433984}, "gestalt": {"sys1": 10, "sys2": 5, "sys3": 8})",
         0,
         {{"MacBook2,1", "Intel 2.0 GHz", "1024 MB", "78/5 GB", "64 MB", "Nein", "nicht möglich", "Nein", "10.5.8",
           "Fehlt"},
          "RGRRYYYRRR RRRRRRRRRR"}},
        {"unknown family, new CPU, no Gestalt",
         R"("model": "", "cpuSpeedHz": 1.8e9, "physicalMemoryBytes": 3145728000,
            "videoMemoryBytes": 268435456, "volume": {"totalBytes": 250000000000, "freeBytes": 20480000000},
            "sysctl": {"hw.cpufamily": 939270559}, "gestalt": {},
            "applications": {"com.apple.appstore": "/Applications/App Store.app"})",
         2,
         {{"", "Intel 1.8 GHz", "2.9 GB", "244/20 GB", "≥ 256 MB", "Ja", "nicht möglich", "Ja", "0.0.0", "Installiert"},
          "YYGGGGYGRG RYYRYYYYYR"},
         "Unknown CPU family: 37FC219F"},
        {"Xserve on 10.6.5 with a failing sysctl read",
         R"("model": "Xserve3,1", "cpuSpeedHz": 2.26e9,
            "physicalMemoryBytes": 2147483648, "videoMemoryBytes": 62914560,
            "volume": {"totalBytes": 1000000000000, "freeBytes": 10240000000},
            "gestalt": {"sys1": 10, "sys2": 6, "sys3": 5},
            "failures": {"DarwinGlobalsQXT.SystemControlQXT": "nil"})",
         0,
         {{"Xserve3,1", "Intel 2.3 GHz", "2.0 GB", "977/10 GB", "60 MB", "Nein", "nicht möglich", "Nein", "10.6.5",
           "Fehlt"},
          "RGYYYYYRYR RYYRYYYYYY"}},
        {"sysctl raising",
         SupportedMac("iMac12,1") + R"(,
            "failures": {"DarwinGlobalsQXT.SystemControlNameToMIBQXT": {"raise": "RuntimeException", "message": "no"}})",
         1,
         {{"iMac12,1", "Intel 2.3 GHz", "16.0 GB", "488/120 GB", "2048 MB", "Ja", "nicht möglich", "Nein", "10.12.1",
           "Installiert"},
          "GGGGGGYRGG GYYRYYYYYG"}},
    };
    // Each case writes its profile and GPU count and starts capturing before MainWindow::Get, so
    // the run reads them and its log is caught, and it closes every window before the next case.
    for (const auto& c : cases) {
        UseMachine(c.machine);
        FakeCompanions::gGpuDevices = c.gpus;
        System::DebugLogCapture log;
        auto window = MainWindow::Get();
        const Outcome outcome = Read(*window);
        EXPECT_EQ(outcome.values, c.expected.values) << c.name;
        EXPECT_EQ(outcome.lights, c.expected.lights) << c.name;
        // No case, the raising sysctl one included, may reach the unhandled-exception path.
        EXPECT_FALSE(log.Contains("App.UnhandledException")) << c.name;
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine)) << c.name;
        }
        window->Close();
        CloseAllWindows();
    }
}

TEST_F(MainWindowRunTest, TheLogOfARunOnASupportedMac)
{
    UseMachine(SupportedMac());
    System::DebugLogCapture log;
    MainWindow::Get();
    // Each check logs a numbered marker on entry and another later; on this machine TestOS and
    // TestFeatures show only one of theirs, and the model line falls between TestModell and
    // CheckModell.
    EXPECT_EQ(log.Lines(),
              (Lines{"MainWindow.Open 1",         "MainWindow.Test 1",          "MainWindow.TestCPU 1",
                     "MainWindow.TestCPU 2",      "MainWindow.Test64 1",        "MainWindow.is64bit 1",
                     "MainWindow.Test64 2",       "MainWindow.TestHD 1",        "MainWindow.TestHD 2",
                     "MainWindow.TestRAM 1",      "MainWindow.TestRAM 2",       "MainWindow.TestVRAM 1",
                     "MainWindow.TestVRAM 2",     "MainWindow.TestCL 1",        "MainWindow.TestCL 2",
                     "MainWindow.TestOS 1",       "MainWindow.TestAppStore 1",  "MainWindow.TestAppStore 2",
                     "MainWindow.TestModell 1",   "Mac Modell: MacBookPro11,3", "MainWindow.CheckModell 1",
                     "MainWindow.TestFeatures 2", "MainWindow.Test 2",          "MainWindow.Open 2"}));
}

TEST_F(MainWindowRunTest, ARaisingStartupVolumeEndsTheTestsAndReachesTheUnhandledPathOnce)
{
    UseMachine(SupportedMac() + R"(,
        "failures": {"folderitemMainExtensionQXT.VolumeFreeSizeKBQXT": {"raise": "NilObjectException"}})");
    System::DebugLogCapture log;
    auto window = MainWindow::Get();
    const Outcome outcome = Read(*window);
    // The raise comes inside TestHD: CPU and 64-bit, checked before it, keep their values and
    // green lights, while every later row, the model included since TestModell comes after, stays
    // at ? and unlit.
    EXPECT_EQ(outcome.values, (Lines{"?", "Intel 2.3 GHz", "?", "?", "?", "?", "?", "Ja", "?", "?"}));
    EXPECT_EQ(outcome.lights, "-G-----G-- ----------");
    const Lines lines = log.Lines();
    // The exception is reported once, and no marker after TestHD's first appears.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "App.UnhandledException"), 1);
    EXPECT_TRUE(log.Contains("MainWindow.TestHD 1"));
    for (const char* absent : {"MainWindow.TestHD 2", "MainWindow.TestRAM 1", "MainWindow.Test 2", "MainWindow.Open 2"})
        EXPECT_FALSE(log.Contains(absent)) << absent;
    EXPECT_EQ(window->Content()->height(), 540) << "the height is set before the tests run";
}

TEST_F(MainWindowRunTest, ANilDeviceArrayEndsTheTestsAtTheOpenCLRow)
{
    UseMachine(SupportedMac());
    // -1 makes the fakes answer with a nil device array: VRAM, checked before OpenCL, keeps its
    // value, while OpenCL and the OS row after it stay at ?.
    FakeCompanions::gGpuDevices = -1;
    System::DebugLogCapture log;
    auto window = MainWindow::Get();
    EXPECT_EQ(window->iOpenCL().Text(), "?");
    EXPECT_EQ(window->iVRAM().Text(), "2048 MB");
    EXPECT_EQ(window->iOS().Text(), "?");
    EXPECT_TRUE(log.Contains("App.UnhandledException"));
}

TEST_F(MainWindowRunTest, TheLogTellsNoOpenCLFromOpenCLWithoutAGpu)
{
    UseMachine(SupportedMac());
    const struct {
        intptr_t gpus;
        int64_t platforms;
        const char* line; // nullptr: no OpenCL line at all
    } cases[] = {
        {0, 0, "MainWindow.TestCL: no OpenCL platform"},
        {0, 2, "MainWindow.TestCL: 2 OpenCL platform(s), no GPU device"},
        {1, 1, nullptr},
    };
    for (const auto& c : cases) {
        FakeCompanions::gGpuDevices = c.gpus;
        FakeCompanions::gPlatforms = c.platforms;
        System::DebugLogCapture log;
        auto window = MainWindow::Get();
        // Only the GPU count decides Ja or Nein; the platform count changes only the log line.
        EXPECT_EQ(window->iOpenCL().Text(), c.gpus ? "Ja" : "Nein") << c.platforms;
        const Lines lines = log.Lines();
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.starts_with("MainWindow.TestCL:"); });
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.platforms;
        else EXPECT_EQ(found, lines.end()) << *found;
        window->Close();
        CloseAllWindows();
    }
    // The fixture's SetUp resets the GPU count but not the platform count, so it is put back by
    // hand.
    FakeCompanions::gPlatforms = 1;
}

TEST_F(MainWindowRunTest, CheckModellAppendsAndKeepsNumbersWithoutDigits)
{
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    // The first run splits MacBookPro11,3 into type, major and minor.
    EXPECT_EQ(window->ModelType, "MacBookPro");
    EXPECT_EQ(window->ModelMajor, 11);
    EXPECT_EQ(window->ModelMinor, 3);
    System::DebugLogCapture log;
    // A name without digits is appended to the type and leaves the numbers as they were.
    window->CheckModell("Xserve");
    EXPECT_EQ(window->ModelType, "MacBookProXserve");
    EXPECT_EQ(window->ModelMajor, 11);
    EXPECT_EQ(log.Lines(), (Lines{"MainWindow.CheckModell 1", "MainWindow.CheckModell 2"}));
}

} // namespace
