// The report form on the example MacBookPro11,3 profile, offscreen, with a resolver that answers at
// once and the debug log discarded:
//   BM_ShowFilledForm  what an entry point does: a new form, its classification and reason, the
//                      details, the connectivity probe, and the form shown (goal: under 150 ms)
//   BM_MakeReport      the report lines of a form whose details hold 10,000 lines
//   BM_ReadReply/N     the upload's reply reader on a 1 MiB chunked reply arriving in pieces of N
//                      bytes (goal: the same "looked at per byte" for every N, under 3, and at least
//                      40 MB/s even at one byte a read; a reader that parses anew on every read
//                      would fall by the square of the reply's size)
//
//   QT_QPA_PLATFORM=offscreen build/bench/reporter/bench_reporter
#include "companions/Companions.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "reporter/BugReporter.h"
#include "runtime/EntryTable.h"
#include "services/AddressBook.h"
#include "log/DebugLog.h"
#include "services/HttpReply.h"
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
        zelvanto::machine::replaceCurrentMachine(
            zelvanto::machine::loadProfile(profile ? profile : ZELVANTO_DEFAULT_PROFILE));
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

void BM_ReadReply(benchmark::State& state)
{
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "10;x=y\r\n" + std::string(16, 'z') + "\r\n";
    while (reply.size() < (1u << 20)) reply += chunk;
    reply += "0\r\n\r\n";
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::size_t lookedAt = 0;
    for (auto _ : state) {
        HttpReplyReader reader;
        for (std::size_t at = 0; at < reply.size(); at += piece) reader.Read(std::string_view(reply).substr(at, piece));
        if (reader.Current() != HttpReply::State::Complete) state.SkipWithError("reply not read");
        lookedAt = reader.BytesLookedAt();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
    state.counters["looked at per byte"] = static_cast<double>(lookedAt) / static_cast<double>(reply.size());
}
BENCHMARK(BM_ReadReply)->Arg(1)->Arg(64)->Arg(65536)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
