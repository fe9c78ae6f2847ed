#include "CrashReportProcess.h"

#include "Startup.h"

#include "reporter/BugReporter.h"
#include "reporter/CrashHandoff.h"
#include "reporter/KeptReport.h"
#include "report_text/CrashedProcess.h"
#include "report_text/FrameNames.h"

#include "machine/LinuxText.h"
#include "machine/Machine.h"
#include "runtime/Runtime.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Window.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CrashReportProcess {
namespace {

std::size_t ReadStandardInput(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

// What the crashed process's heap cannot tell from outside: its resident anonymous memory stands in.
std::uint64_t AnonymousMemory(int processId)
{
    std::ifstream status("/proc/" + std::to_string(processId) + "/status");
    const auto fields = zelvanto::machine::parseMeminfo(
        std::string((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>()));
    const auto anonymous = fields.find("RssAnon");
    return anonymous == fields.end() ? 0 : anonymous->second;
}

// The limits the crashed process ran under may leave a fresh toolkit too little to paint with
// (its raster threads, its fonts): each soft limit goes up to its hard one.
void LiftLimits()
{
    for (const int resource : {RLIMIT_AS, RLIMIT_NOFILE, RLIMIT_STACK, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == limit.rlim_max) continue;
        limit.rlim_cur = limit.rlim_max;
        setrlimit(resource, &limit);
    }
}

// Tells the crashed process the form is painted or the report kept, which ends its wait. The descriptor is checked: run
// by hand, the number may belong to something else. The crashed process may be gone (killed while it waited): the
// SIGPIPE of its closed end is taken here, or it would end this process under its form.
void Say(char what)
{
    // Once: the descriptor's number may belong to something else after it was closed.
    static bool said = false;
    if (std::exchange(said, true)) return;
    struct stat status {};
    if (fstat(CrashHandoff::kFormShownDescriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
    sigset_t brokenPipe;
    sigset_t before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    ssize_t written;
    while ((written = write(CrashHandoff::kFormShownDescriptor, &what, 1)) < 0 && errno == EINTR) {
    }
    if (written < 0 && errno == EPIPE) {
        const timespec now{};
        sigtimedwait(&brokenPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(CrashHandoff::kFormShownDescriptor);
}

// No form can show the report: it goes into a file, and the crashed process, told so, keeps none.
int KeepReport(const CrashedProcess& crashed)
{
    std::vector<std::string_view> stack(crashed.stack.begin(), crashed.stack.end());
    if (KeptReport::Keep({crashed.reason, crashed.processId, static_cast<long>(crashed.objectCount), stack.data(),
                          stack.size(), ""}))
        Say(CrashHandoff::kReportKept);
    return 1;
}

} // namespace

bool Requested(int argc, char** argv) { return argc == 2 && argv[1] == CrashHandoff::kReportArgument; }

int Run(int argc, char** argv)
{
    // Nothing this process starts may hold the crashed process's wait open.
    fcntl(CrashHandoff::kFormShownDescriptor, F_SETFD, FD_CLOEXEC);
    LiftLimits();
    std::optional<CrashedProcess> crashed = CrashedProcess::Read(&ReadStandardInput);
    if (!crashed) {
        std::fprintf(stderr, "Zelvanto: no crash to report on standard input\n");
        return 1;
    }
    // Said before anything that can fail or hang (the toolkit, a message box, memory).
    std::fprintf(stderr, "Zelvanto crashed: %s\n", crashed->reason.c_str());
    std::fflush(stderr);
    crashed->stack = FrameNames::Name(crashed->stack, crashed->mappings);
    // Before the toolkit takes descriptors: the folder and the spare one.
    KeptReport::Prepare();
    if (!Application::DisplayAvailable()) {
        std::fprintf(stderr, "Zelvanto: there is no display to show the problem report on.\n");
        return KeepReport(*crashed);
    }
    zelvanto::machine::describeProcess(crashed->processId);
    Runtime::DescribeProcess(AnonymousMemory(crashed->processId), crashed->objectCount);
    const std::string reason = crashed->reason;
    CrashedProcess::SetCurrent(std::move(crashed));
    if (!Startup::Initialise(argc, argv)) return KeepReport(*CrashedProcess::Current());
    Startup::EarlyStartup();
    // Said once the form is painted, not when it is mapped: a form that cannot paint is one the
    // crashed process's deadline ends.
    Window::SetFirstPaintHandler([](Window& window) {
        if (dynamic_cast<BugReporter*>(&window)) Say(CrashHandoff::kFormShown);
    });
    EventGuard::Dispatch([&] { BugReporter::ShowExceptionReporter(reason, ""); });
    Window::SetFirstPaintHandler(nullptr);
    return 0;
}

} // namespace CrashReportProcess
