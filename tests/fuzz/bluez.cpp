// BlueZ's controller information on any bytes, and the report written from it read back the way
// the Bluetooth probe reads it.
#include "FuzzCheck.h"
#include "ratings/BluetoothReport.h"
#include "machine/BlueZReport.h"

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto controller = parseControllerInformation({data, size});
    if (!controller) return 0;
    fuzzCheck(controller->address.size() == 17, "an address is six hex pairs");
    fuzzCheck(controller->name.size() <= 249 && !hasNul(controller->name), "a name is a C string of its field");
    const BluetoothReport report = ParseBluetoothReport(bluetoothReportText(*controller));
    if (controller->version > 0) fuzzCheck(report.lmpVersion == controller->version, "the LMP version reads back");
    if (controller->lowEnergy) fuzzCheck(report.lowEnergySupported, "low energy reads back");
    return 0;
}
