#include "MyShell.h"

#include "App.h"

#include "ratings/BluetoothReport.h"
#include "checks/MainWindow.h"

// The values only ever grow: a later run or line never takes a found value back.
void MyShell::Event_Completed()
{
    const BluetoothReport report = ParseBluetoothReport(Result());
    App& app = App::Instance();
    if (report.lmpVersion) app.LMPState = *report.lmpVersion;
    if (report.lowEnergySupported) app.BluetoothLowEnergySupported = true;
    if (report.handoffSupported) app.HandoffSupported = true;
    if (report.instantHotspotSupported) app.InstantHotspotSupported = true;
    if (report.anyQualified) MainWindow::Get()->TestFeatures();
}
