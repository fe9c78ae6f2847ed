/*
 * Runs App's Bluetooth probe through the system_profiler helper of the built bundle, with the
 * machine profile supplying the report lines that the helper prints. The fixture then checks App's
 * parsed Bluetooth fields and the ten feature lights of the main window. UseMachineReporting
 * writes the lines into the profile as a JSON array, and RunProbe raises Open, waits for the probe
 * process to end and counts how often the features row was rated.
 */
#include "MainWindowFixture.h"
#include "TestPaths.h"

#include "shell/App.h"
#include "log/DebugLog.h"
#include "services/Shell.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// The probe as the app runs it: App's Open event starts the system_profiler stand-in of the built
// bundle, which prints the machine profile's report.
class BluetoothProbeTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The probe looks up its helper in this folder of the built bundle.
        Shell::SetHelpersFolder(TestPaths::Bundle() / "Contents" / "Helpers");
    }

    void UseMachineReporting(const std::vector<std::string>& lines)
    {
        std::string report;
        // Quotes each line and joins them with ", ", so {a, b} becomes "a", "b"; lines are not
        // escaped, so they must contain no quote or backslash.
        for (const auto& line : lines) report += (report.empty() ? "\"" : ", \"") + line + "\"";
        UseMachine(SupportedMac() + ", \"bluetoothReport\": [" + report + "]");
    }

    // Raises App's Open event and waits until the probe's Completed event has run.
    static int RunProbe()
    {
        System::DebugLogCapture log;
        App& app = App::Instance();
        app.RaiseOpen();
        // ErrorCode stays at -1 until the process has ended; the wait gives up after 10 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.sh && app.sh->ErrorCode() != -1; }, 10000));
        QTest::qWait(50); // the Completed event is queued behind the process's end
        const auto lines = log.Lines();
        // 1 when the report rated the features row again, 0 when nothing in it qualified.
        return static_cast<int>(std::count(lines.begin(), lines.end(), "MainWindow.TestFeatures 2"));
    }

    static std::string FeatureLights(const MainWindow& w)
    {
        std::string lights;
        // One letter per light, in this order: Siri, AutoUnlock, ApplePay, Metal, Anruf, SMS,
        // Handoff, Hotspot, Airdrop, Cloud.
        for (AmpelCanvas* light : {&w.oSiri(), &w.oAutoUnlock(), &w.oApplePay(), &w.oMetal(), &w.oAnruf(), &w.oSMS(),
                                   &w.oHandoff(), &w.oHotspot(), &w.oAirdrop(), &w.oCloud()})
            lights += LightOf(*light);
        return lights;
    }
};

TEST_F(BluetoothProbeTest, LowEnergySupportTurnsTheSharedLightsGreenOnce)
{
    UseMachineReporting({"Bluetooth:", "", "      Hardware, Features, and Settings:", "          LMP Version: 0x6",
                         "          Bluetooth Low Energy Supported: Yes", "          Handoff Supported: Yes",
                         "          Instant Hotspot Supported: Yes"});
    auto window = MainWindow::Get();
    // Positions 1, 4 and 10 (Siri, Metal, Cloud) are already green from the profile's rating.
    EXPECT_EQ(FeatureLights(*window), "GYYGYYYYYG") << "before the probe: unknown Bluetooth is yellow";
    EXPECT_EQ(RunProbe(), 1);
    const App& app = App::Instance();
    EXPECT_EQ(app.LMPState, 6);
    EXPECT_TRUE(app.BluetoothLowEnergySupported);
    EXPECT_TRUE(app.HandoffSupported);
    EXPECT_TRUE(app.InstantHotspotSupported);
    EXPECT_EQ(FeatureLights(*window), "GGGGGGGGGG") << "Siri and Metal keep their ratings";
}

TEST_F(BluetoothProbeTest, AnOldVersionIsRedExceptWhereTheSystemReportsTheFeature)
{
    UseMachineReporting({"LMP Version: 0x4", "Handoff Supported: Yes", "Instant Hotspot Supported: No"});
    auto window = MainWindow::Get();
    EXPECT_EQ(RunProbe(), 1);
    EXPECT_EQ(App::Instance().LMPState, 4);
    // With version 4, the Bluetooth lights turn red except Handoff at position 7, which the report
    // lists as supported; Hotspot is reported "No" and stays red.
    EXPECT_EQ(FeatureLights(*window), "GRRGRRGRRG");
}

TEST_F(BluetoothProbeTest, AReportWithoutTheKeysRatesNothingAgain)
{
    UseMachineReporting({"Bluetooth:", "      Apple Bluetooth Software Version: 4.4.6f1", "      LMP Version: 0x0"});
    auto window = MainWindow::Get();
    // Version 0x0 and no feature keys qualify nothing, so the row is not rated again and the
    // lights stay as they were before the probe.
    EXPECT_EQ(RunProbe(), 0);
    EXPECT_EQ(App::Instance().LMPState, 0);
    EXPECT_EQ(FeatureLights(*window), "GYYGYYYYYG");
}

} // namespace
