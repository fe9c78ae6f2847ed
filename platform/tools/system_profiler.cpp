// Stand-in for the Mac's system_profiler, placed in Contents/Helpers so that the app's shell finds
// it first. It knows one data type, SPBluetoothDataType: the machine profile's report, or what
// BlueZ tells on the live machine, or nothing. Other data types print nothing.
#include "machine/Machine.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    bool bluetooth = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "SPBluetoothDataType") == 0) bluetooth = true;
    if (!bluetooth) return 0;
    try {
        const std::string report = zelvanto::machine::currentMachine().bluetoothReport();
        std::fwrite(report.data(), 1, report.size(), stdout);
    } catch (const std::exception& e) { // a broken profile above all: reported, not a crash
        std::fprintf(stderr, "system_profiler: %s\n", e.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
