// A small app that crashes on purpose, for the crash tests and the benchmark.
//
//   zelvanto_crasher <fault> [opencl-before|opencl-after|no-display|no-reporter|second-fault]
//
// It starts like the app (toolkit, plug-ins, companions, application object), installs the
// reporter's hooks and then commits the fault. Started again by its own hooks as the report process,
// it answers the form: it prints "Reason: <text>", the first stack line and "Shown at <ns>"
// (CLOCK_MONOTONIC) and closes the form.
#include "CrasherFaults.h"
#include "FormAnswer.h"

#include "core/Startup.h"
#include "entries/OpenCLQXT.h"
#include "reporter/CrashReportProcess.h"
#include "reporter/CrashHooks.h"
#include "runtime/HostArray.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

void UseOpenCL()
{
    Ref<HostArray>::Adopt(HostArray::From(OpenCLQXT::AllDevices(0xFFFFFFFF)));
}

} // namespace

int main(int argc, char** argv)
{
    if (CrashReportProcess::Requested(argc, argv)) {
        return CrashReportProcess::Run(argc, argv, &FormAnswer::Arm);
    }
    if (argc < 2) return 2;
    const std::string_view fault = argv[1];
    const std::string_view variant = argc > 2 ? argv[2] : "";
    if (!Startup::Initialise(argc, argv)) return 3;
    Startup::EarlyStartup();

    if (variant == "opencl-before") UseOpenCL();
    CrashHooks::Install();
    if (variant == "opencl-after") UseOpenCL();
    if (variant == "no-display") {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
    }
    // Run from a copy only: the hooks can then not start the report process.
    if (variant == "no-reporter") std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe"));
    if (variant == "second-fault") setenv(FormAnswer::kSecondFault, "1", 1);

    std::printf("Fault at %lld\n", FormAnswer::Now());
    std::fflush(stdout);
    return Faults::Commit(fault) ? 0 : 2;
}
