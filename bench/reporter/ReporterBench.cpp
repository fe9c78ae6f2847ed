// The report form on the example MacBookPro11,3 profile, offscreen, with a resolver that answers at
// once and the debug log discarded:
//   BM_ShowFilledForm  what an entry point does: a new form, its classification and reason, the
//                      details, the connectivity probe, and the form shown (goal: under 150 ms)
//   BM_MakeReport      the report lines of a form whose details hold 10,000 lines
//
//   QT_QPA_PLATFORM=offscreen build/bench/reporter/bench_reporter
#include "companions/Companions.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "reporter/BugReporter.h"
#include "runtime/EntryTable.h"
#include "services/AddressBook.h"
#include "services/DebugLog.h"
#include "services/NameLookup.h"
#include "ui/Application.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <string>

namespace {

void SetUpOnce()
{
    static const bool done = [] {
        static int argc = 1;
        static char name[] = "bench_reporter";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application::InitialiseToolkit(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        Companions::Register();
        EntryTable::Fill();
        const char* profile = std::getenv("ZELVANTO_MACHINE");
        zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(profile ? profile : ZELVANTO_DEFAULT_PROFILE));
        Application::SetVersion({1, 0, 0, 0, "Zelvanto 1.0.0", "1.0.0", "APPL????"});
        System::Network::SetResolver([](const std::string&) { return std::string("127.0.0.2"); });
        AddressBook::SetSource([] { return std::optional<std::string>("anna@example.org"); });
        System::SetDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)done;
}

void Drain()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_ShowFilledForm(benchmark::State& state)
{
    SetUpOnce();
    for (auto _ : state) {
        auto form = Window::New<BugReporter>();
        form->SetClassificationBugReport();
        form->Reason().SetText("Please enter your bug report in this form:");
        form->SetDetails("benchmark", nullptr, nullptr);
        form->CheckSending();
        form->Show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        form->Close();
        form.reset();
        Drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowFilledForm)->Unit(benchmark::kMillisecond);

void BM_MakeReport(benchmark::State& state)
{
    SetUpOnce();
    auto form = Window::New<BugReporter>();
    std::string details;
    for (int i = 0; i < 10000; ++i) details += "Detail line " + std::to_string(i) + " of the application state\n";
    form->iDetails().SetText(details);
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto report = form->MakeReport();
        lines = report.size();
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
    form->Close();
    Drain();
}
BENCHMARK(BM_MakeReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
