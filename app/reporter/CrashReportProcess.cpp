/*
 * Runs the report process: it reads the crashed process's hand-over from standard input, parses it
 * into a CrashedProcess, describes that process from /proc and the hand-over, stores it as the
 * current crash, then starts the app's usual start-up and shows the bug report form with the
 * crash's reason. Requested lets main choose this path in place of an ordinary run.
 */
#include "CrashReportProcess.h"

#include "CrashHandoff.h"
#include "CrashedProcess.h"

#include "BugReporter.h"

#include "core/Startup.h"

#include "machine/LinuxText.h"
#include "machine/Machine.h"
#include "runtime/Runtime.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace CrashReportProcess {
namespace {

// Cap on the hand-over read, 4 << 20 bytes (4 MiB).
constexpr std::size_t kMaxHandOver = 4 << 20;

std::string ReadHandOver()
{
    std::string text;
    char buffer[8192];
    // The cap is checked before each read, so the text can run up to one buffer, 8191 bytes, past
    // it.
    while (text.size() < kMaxHandOver) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        // Zero means end of input or a read error; either ends the text there.
        if (n == 0) break;
        text.append(buffer, n);
    }
    return text;
}

// What the crashed process's heap cannot tell from outside: its resident anonymous memory stands in.
std::uint64_t AnonymousMemory(int processId)
{
    std::ifstream status("/proc/" + std::to_string(processId) + "/status");
    const auto fields = zelvanto::machine::parseMeminfo(
        std::string((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>()));
    const auto anonymous = fields.find("RssAnon");
    // An unreadable status file or one without RssAnon gives 0.
    return anonymous == fields.end() ? 0 : anonymous->second;
}

} // namespace

bool Requested(int argc, char** argv)
{
    // Only exactly one argument, equal to kReportArgument, asks for a report.
    return argc == 2 && argv[1] == CrashHandoff::kReportArgument;
}

int Run(int argc, char** argv, void (*beforeForm)())
{
    std::optional<CrashedProcess> crashed = CrashedProcess::Parse(ReadHandOver());
    if (!crashed) {
        std::fprintf(stderr, "Zelvanto: no crash to report on standard input\n");
        return 1;
    }
    if (!Application::DisplayAvailable()) {
        std::fprintf(stderr, "Zelvanto crashed (%s); there is no display to show the problem report on.\n",
                     crashed->reason.c_str());
        return 1;
    }
    zelvanto::machine::describeProcess(crashed->processId);
    Runtime::DescribeProcess(AnonymousMemory(crashed->processId), crashed->objectCount);
    // Copied out because the hand-over is moved into the current slot next, and the form still
    // needs the reason.
    const std::string reason = crashed->reason;
    CrashedProcess::SetCurrent(std::move(crashed));
    if (!Startup::Initialise(argc, argv)) return 1;
    Startup::EarlyStartup();
    if (beforeForm) beforeForm();
    EventGuard::Dispatch([&] { BugReporter::ShowExceptionReporter(reason, ""); });
    return 0;
}

} // namespace CrashReportProcess
