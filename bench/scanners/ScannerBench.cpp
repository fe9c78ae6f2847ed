// The two scanners on a generated Mac tree, each through its real window under the offscreen
// platform: the time from opening the window to the finished list, and to the stopped scan, against
// what the 10 ms tick allows (one tick per distinct item: the query's repeats of the walk's items
// cost none), the longest event the scan raised (a tick is one), and peak memory.
//
//   bench_scanners [applications] [extensions]     (defaults 2000 and 500)
//
// The applications are a tenth PowerPC-only, the rest Intel or universal, spread over three folder
// levels of /Applications; the metadata query finds them all again. The extensions lie in
// /Library/Extensions and /System/Library/Extensions, a fifth of them without 64-bit Intel code.
#include "MachOMaker.h"

#include "companions/Companions.h"
#include "shell/Startup.h"
#include "entries/NSExceptionQXTEntries.h"
#include "machine/Machine.h"
#include "scanners/Programme.h"
#include "scanners/SystemExtensionsWindow.h"
#include "services/EventDispatch.h"
#include "ui/Application.h"
#include "ui/EventGuard.h"
#include "ui/PictureObject.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace MachO;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kTickMs = 10;
constexpr double kGoalFactor = 1.15;
constexpr double kGoalStoppedFactor = 1.1;
constexpr double kGoalLongestMs = 16;

std::vector<double> gEventMs; // every event of the current scan

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void MakeApplications(const fs::path& root, int count)
{
    const std::string ppc = Thin({kPPC, kSubAll, kExecute});
    const std::string g4 = Universal({{kPPC, kSubPPC7400, kExecute}, {kPPC64, kSubAll, kExecute}});
    const std::string intel = Thin({kX86_64, kSubI386, kExecute});
    const std::string intelUniversal = Universal({{kI386, kSubI386, kExecute}, {kX86_64, kSubI386, kExecute}});
    const std::string ppcUniversal = Universal({{kPPC, kSubAll, kExecute}, {kI386, kSubI386, kExecute}});
    for (int i = 0; i < count; ++i) {
        const int kind = i % 10;
        const std::string& code = kind == 0   ? (i % 20 == 0 ? ppc : g4)
                                  : kind <= 4 ? intel
                                  : kind <= 7 ? intelUniversal
                                              : ppcUniversal;
        fs::path folder = root / "Applications";
        if (i % 3 == 1) folder /= "Group" + std::to_string(i % 17);
        if (i % 3 == 2) folder = folder / ("Group" + std::to_string(i % 17)) / "Tools";
        Bundle(folder / ("App " + std::to_string(i) + ".app"), "App", code, "com.example.app" + std::to_string(i));
    }
}

void MakeExtensions(const fs::path& root, int count)
{
    const std::string i386 = Thin({kI386, kSubI386, kObject});
    const std::string ppcIntel = Universal({{kPPC, kSubAll, kBundle}, {kI386, kSubI386, kBundle}});
    const std::string modern = Universal({{kI386, kSubI386, kKextBundle}, {kX86_64, kSubI386, kKextBundle}});
    for (int i = 0; i < count; ++i) {
        const fs::path folder = root / (i % 5 == 4 ? "System/Library/Extensions" : "Library/Extensions");
        const std::string& code = i % 10 == 0 ? i386 : i % 10 == 5 ? ppcIntel : modern;
        const std::string name = "Driver" + std::to_string(i) + (i % 7 == 3 ? ".bundle" : ".kext");
        Bundle(folder / name, "Driver", code, "com.example.driver" + std::to_string(i));
    }
}

struct Result {
    double listMs; // until every item was examined and the list holds its last row
    double idleMs; // until the scan stopped
    int rows;
};

template <class W, class Examined>
Result Scan(int items, Examined examined)
{
    gEventMs.clear();
    const Clock::time_point start = Clock::now();
    std::shared_ptr<W> window = W::Get();
    Result result{0, 0, 0};
    while (true) {
        if (result.listMs == 0 && examined(*window) >= items) result.listMs = Since(start);
        if (result.listMs > 0 && window->Timer1().Mode() == Timer::kModeOff && window->Scan().itemsToCheck().empty())
            break;
        if (Since(start) > 600000) {
            std::fprintf(stderr, "scan did not finish\n");
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    result.idleMs = Since(start);
    result.rows = window->List().ListCount();
    window->Close();
    QCoreApplication::processEvents();
    return result;
}

void Report(const char* what, int items, const Result& result)
{
    const double allowed = items * kTickMs;
    std::printf("%s: %d items, %d listed\n", what, items, result.rows);
    std::printf("  finished list   %8.0f ms  = %.3f x %d x 10 ms (goal at most %.2f)\n", result.listMs,
                result.listMs / allowed, items, kGoalFactor);
    std::printf("  scan stopped    %8.0f ms  = %.3f x %d x 10 ms (goal at most %.2f)\n", result.idleMs,
                result.idleMs / allowed, items, kGoalStoppedFactor);
    std::vector<double> events = gEventMs;
    std::sort(events.begin(), events.end());
    const auto at = [&](double share) {
        return events.empty() ? 0.0 : events[static_cast<std::size_t>(share * (events.size() - 1))];
    };
    std::printf("  events          %8zu      median %.2f ms, 99th percentile %.2f ms\n", events.size(), at(0.5),
                at(0.99));
    std::printf("  longest event   %8.2f ms  (goal under %.0f)\n", at(1.0), kGoalLongestMs);
}

} // namespace

int main(int argc, char** argv)
{
    const int applications = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int extensions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::string pattern = (fs::temp_directory_path() / "zelvanto-bench-XXXXXX").string();
    const fs::path base = mkdtemp(pattern.data());
    const fs::path root = base / "mac";
    MakeApplications(root, applications);
    MakeExtensions(root, extensions);
    const fs::path profile = base / "machine.json";
    std::ofstream(profile) << "{\"root\": \"" << root.string() << "\"}\n";
    setenv("ZELVANTO_MACHINE", profile.c_str(), 1);

    Application::SetExecutablePath(ZELVANTO_APP_EXECUTABLE);
    Application::InitialiseToolkit(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    NSExceptionQXTClass::Register();
    Companions::Register();
    Companions::SetPictureMaker(&PictureObject::FromImage);
    Startup::EarlyStartup();
    // Every event the services raise (ticks, query deliveries) is timed on its way through the guard.
    EventDispatch::Install([](const std::function<void()>& handler) {
        const Clock::time_point start = Clock::now();
        EventGuard::Dispatch(handler);
        gEventMs.push_back(Since(start));
    });

    const Result programme = Scan<Programme>(applications, [](const Programme& w) { return w.Scan().dic().Count(); });
    Report("Programme", applications, programme);
    const Result kexts =
        Scan<SystemExtensionsWindow>(extensions, [](const SystemExtensionsWindow& w) { return w.bar().Value(); });
    Report("SystemExtensionsWindow", extensions, kexts);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory       %8.1f MB\n", usage.ru_maxrss / 1024.0);

    std::error_code ignored;
    fs::remove_all(base, ignored);
    Startup::Finalise();
    return 0;
}
