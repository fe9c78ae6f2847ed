/*
 * Lets a report process answer its own form for the tests. Arm hooks the debug log; the first
 * "Window shown: BugReporter" line stamps the monotonic time and starts a repeating Watcher timer
 * with period 2. Each tick looks for the visible form, prints the stamp, the peak memory, the
 * reason and the joined details, and with kSecondFault set it first signals the crashed parent.
 * Then the timer stops and the form is closed.
 */
#include "FormAnswer.h"

#include "reporter/BugReporter.h"
#include "log/DebugLog.h"
#include "services/Timer.h"
#include "ui/Label.h"
#include "ui/TextArea.h"
#include "ui/Window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <thread>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace FormAnswer {
namespace {

// -1 until the form's show is logged. It is atomic because it is written from the log sink and
// read on the watcher's ticks.
std::atomic<long long> gFormOnScreen{-1};

void SecondFault()
{
    // The report process is a child of the crashed process; once that process ends, getppid
    // returns another pid, which the check after the pause reveals.
    const pid_t crashed = getppid();
    kill(crashed, SIGSEGV);
    kill(crashed, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf(getppid() == crashed ? "Crashed process still there\n" : "Crashed process ended\n");
}

class Watcher : public Timer {
    void Event_Action() override
    {
        for (const auto& window : Window::OpenWindows()) {
            if (window->Title() != "BugReporter" || !window->Visible() || gFormOnScreen < 0) continue;
            const long long shown = gFormOnScreen;
            const auto form = std::dynamic_pointer_cast<BugReporter>(window);
            const Label* reason = form ? &form->Reason() : nullptr;
            const TextArea* details = form ? &form->iDetails() : nullptr;
            std::string lines = details ? details->Text() : std::string();
            // Joining with '|' keeps the details on one printed line, which LineValue can read
            // back.
            std::replace(lines.begin(), lines.end(), '\n', '|');
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // ru_maxrss is in kilobytes on Linux.
            std::printf("Shown at %lld\nPeak memory: %ld kB\nReason: %s\nDetails: %s\n", shown, usage.ru_maxrss,
                        reason ? reason->Text().c_str() : "?", lines.c_str());
            if (std::getenv(kSecondFault)) SecondFault();
            std::fflush(stdout);
            // The timer stops before the form closes, so the lines print only once.
            SetMode(kModeOff);
            window->Close();
            return;
        }
    }
};

} // namespace

void Arm()
{
    // The crasher's debug log goes nowhere else: the report process writes nothing to syslog. The
    // watcher starts with the form, once the toolkit is there.
    System::SetDebugLogSink([](std::string_view line) {
        // Only the first show counts; later log lines and repeated shows are ignored.
        if (line != "Window shown: BugReporter" || gFormOnScreen >= 0) return;
        gFormOnScreen = Now();
        // Static, so the timer outlives the lambda; it is made on the first matching line only,
        // once the toolkit exists.
        static Watcher watcher;
        watcher.SetPeriod(2);
        watcher.SetMode(Timer::kModeMultiple);
    });
}

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds: 2 s and 5 ns give 2000000005.
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace FormAnswer
