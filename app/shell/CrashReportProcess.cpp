#include "CrashReportProcess.h"

#include "Startup.h"

#include "reporter/BugReporter.h"
#include "reporter/CrashHandoff.h"
#include "report_text/CrashedProcess.h"
#include "report_text/FrameNames.h"

#include "machine/LinuxText.h"
#include "machine/Machine.h"
#include "runtime/Runtime.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/Window.h"

#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <pthread.h>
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

// Tests answer the form themselves on the headless platform; nobody else could.
bool OffscreenChosen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string_view(platform) == "offscreen";
}

// Ends the crashed process's wait for a form. The descriptor is checked: run by hand, the number
// may belong to something else. The crashed process may be gone (killed while it waited): the
// SIGPIPE of its closed end is taken here, or it would end this process under its form.
void SayFormShown()
{
    struct stat status {};
    if (fstat(CrashHandoff::kFormShownDescriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
    sigset_t brokenPipe;
    sigset_t before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    const char shown = '1';
    ssize_t written;
    while ((written = write(CrashHandoff::kFormShownDescriptor, &shown, 1)) < 0 && errno == EINTR) {
    }
    if (written < 0 && errno == EPIPE) {
        const timespec now{};
        sigtimedwait(&brokenPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(CrashHandoff::kFormShownDescriptor);
}

} // namespace

bool Requested(int argc, char** argv) { return argc == 2 && argv[1] == CrashHandoff::kReportArgument; }

int Run(int argc, char** argv, void (*beforeForm)())
{
    // Nothing this process starts may hold the crashed process's wait open.
    fcntl(CrashHandoff::kFormShownDescriptor, F_SETFD, FD_CLOEXEC);
    std::optional<CrashedProcess> crashed = CrashedProcess::Read(&ReadStandardInput);
    if (!crashed) {
        std::fprintf(stderr, "Zelvanto: no crash to report on standard input\n");
        return 1;
    }
    // Said before anything that can fail or hang (the toolkit, a message box, memory).
    std::fprintf(stderr, "Zelvanto crashed: %s\n", crashed->reason.c_str());
    std::fflush(stderr);
    crashed->stack = FrameNames::Name(crashed->stack, crashed->mappings);
    if (!Application::DisplayAvailable() && !(beforeForm && OffscreenChosen())) {
        std::fprintf(stderr, "Zelvanto: there is no display to show the problem report on.\n");
        return 1;
    }
    zelvanto::machine::describeProcess(crashed->processId);
    Runtime::DescribeProcess(AnonymousMemory(crashed->processId), crashed->objectCount);
    const std::string reason = crashed->reason;
    CrashedProcess::SetCurrent(std::move(crashed));
    if (!Startup::Initialise(argc, argv)) return 1;
    Startup::EarlyStartup();
    if (beforeForm) beforeForm();
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&shown] {
        const auto form = Window::Find<BugReporter>();
        if (!form || !form->Visible()) return;
        shown.stop();
        SayFormShown();
    });
    shown.start(10);
    EventGuard::Dispatch([&] { BugReporter::ShowExceptionReporter(reason, ""); });
    return 0;
}

} // namespace CrashReportProcess
