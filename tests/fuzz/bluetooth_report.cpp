// The Bluetooth probe's reading of "system_profiler SPBluetoothDataType" on any text.
#include "FuzzCheck.h"
#include "ratings/BluetoothReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const BluetoothReport report = ParseBluetoothReport(fuzzText(data, size));
    // An absent LMP version passes, but a present one must be above zero, so a zero version must
    // stay unset.
    fuzzCheck(!report.lmpVersion || *report.lmpVersion > 0, "an LMP version is positive");
    const bool any =
        report.lmpVersion || report.lowEnergySupported || report.handoffSupported || report.instantHotspotSupported;
    // Any single stored field, such as handoff support alone, must also set anyQualified.
    fuzzCheck(!any || report.anyQualified, "a stored value counts as qualified");
    return 0;
}
