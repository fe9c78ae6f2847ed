// A small app that crashes on purpose, for the crash tests and the benchmark.
//
//   zelvanto_crasher <fault> [opencl-before|opencl-after|no-display|dead-display|unanswered|
//                             little-memory|no-reporter|second-fault]
//   zelvanto_crasher unhandled quit|continue
//
// It starts like the app (toolkit, plug-ins, companions, application object), installs the
// reporter's hooks and then commits the fault. Started again by its own hooks as the report process,
// it answers the form (FormAnswer.h). "unhandled" raises an exception in a button's Action event
// instead, answers the form and then the question with the variant, and prints "Going on" and
// "Still working" when the app goes on. No name is ever looked up: nothing answers.
#include "CrasherFaults.h"
#include "FormAnswer.h"

#include "shell/Startup.h"
#include "entries/OpenCLQXTEntries.h"
#include "shell/CrashReportProcess.h"
#include "reporter/BugReporter.h"
#include "reporter/CrashHooks.h"
#include "runtime/Exceptions.h"
#include "runtime/HostArray.h"
#include "services/NameLookup.h"
#include "ui/MessageDialog.h"
#include "ui/PushButton.h"
#include "ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <string_view>
#include <unistd.h>

namespace {

void UseOpenCL() { Ref<HostArray>::Adopt(HostArray::From(OpenCLQXT::AllDevices(0xFFFFFFFF))); }

// The report form's connectivity probe stays on this machine.
void NoNames()
{
    System::Network::SetResolver([](const std::string&) { return std::string(); });
}

void AnswerReport()
{
    NoNames();
    FormAnswer::Arm();
}

int RaiseInAControlHandler(bool quit)
{
    AnswerReport();
    MessageDialog::SetHandler([quit](const MessageDialog& question) {
        std::printf("Question: %d|%s|%s|%s|%s|%d\n", question.IconNumber, question.Message.c_str(),
                    question.Explanation.c_str(), question.ActionButton.caption.c_str(),
                    question.AlternateActionButton.visible ? question.AlternateActionButton.caption.c_str() : "",
                    question.CancelButton.visible ? 1 : 0);
        std::fflush(stdout);
        return quit ? MessageDialog::Button::Action : MessageDialog::Button::AlternateAction;
    });
    const auto window = Window::New<Window>();
    auto* button = window->Add<PushButton>("Thrower");
    button->Action = [](PushButton&) { throw OutOfBoundsException("index 3"); };
    button->Push();
    std::printf("Going on\n");
    button->Action = [](PushButton&) { std::printf("Still working\n"); };
    button->Push();
    Window::CloseAll(); // as quitting does: no window may outlive the toolkit
    return 0;
}

// Room for small allocations only: the reporter's 1 MiB reserve cannot be laid in.
void InitWithLittleMemory()
{
    rlimit before{};
    getrlimit(RLIMIT_AS, &before);
    std::ifstream status("/proc/self/status");
    long long kilobytes = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) kilobytes = std::atoll(line.c_str() + 7);
    const rlimit tight{static_cast<rlim_t>(kilobytes + 512) * 1024, before.rlim_max};
    setrlimit(RLIMIT_AS, &tight);
    try {
        BugReporter::init();
    } catch (const OutOfMemoryException&) {
        std::printf("No reserve\n");
    }
    setrlimit(RLIMIT_AS, &before);
}

} // namespace

int main(int argc, char** argv)
{
    if (CrashReportProcess::Requested(argc, argv)) {
        if (!std::getenv(FormAnswer::kUnanswered)) AnswerReport();
        return CrashReportProcess::Run(argc, argv);
    }
    if (argc < 2) return 2;
    CrashHooks::InstallFirst(); // as the app does
    const std::string_view fault = argv[1];
    const std::string_view variant = argc > 2 ? argv[2] : "";
    if (!Startup::Initialise(argc, argv)) return 3;
    Startup::EarlyStartup();

    if (fault == "unhandled") {
        BugReporter::init();
        return RaiseInAControlHandler(variant == "quit");
    }
    // Started headless, where no box waits for an answer; its report process shows the form on the
    // test's X server.
    if (std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (variant == "opencl-before") UseOpenCL();
    if (variant == "little-memory") InitWithLittleMemory();
    else BugReporter::init();
    if (variant == "opencl-after") UseOpenCL();
    if (variant == "no-display" || variant == "dead-display") {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
    }
    if (variant == "dead-display") setenv("DISPLAY", ":9999", 1); // no server listens there
    if (variant == "unanswered") {
        setenv(FormAnswer::kUnanswered, "1", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1); // a form nobody could see: a headless platform
    }
    // Run from a copy only: the hooks can then not start the report process (they start it from the
    // file they opened, which no longer may be run).
    if (variant == "no-reporter")
        std::filesystem::permissions(std::filesystem::read_symlink("/proc/self/exe"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (variant == "second-fault") setenv(FormAnswer::kSecondFault, "1", 1);

    std::printf("Fault at %lld\n", FormAnswer::Now());
    std::fflush(stdout);
    return Faults::Commit(fault) ? 0 : 2;
}
