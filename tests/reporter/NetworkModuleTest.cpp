// The socket's connection comes from a module of the bundle, loaded with the first upload and kept for
// the rest of the process: these cases run in a process of their own, before any upload has loaded it.

#include "BrokenModules.h"
#include "SendingFixture.h"

#include "report_text/BugReportText.h"
#include "log/DebugLog.h"

#include <QTest>

// Without a usable module the upload fails the way an unreachable server does, the form keeps the
// report for another try or a save, and the debug log says why; the module in place, the next Send
// uploads.
TEST_F(BugReporterSending, WithoutTheNetworkModuleTheUploadFailsAndTheReportStays)
{
    const fs::path frameworks = bundle_->Contents() / "Frameworks";
    const fs::path module = frameworks / "HTTPSocketNetwork.so";
    LoopbackServer server;
    for (const BrokenModule& c : BrokenModules("ZelvantoCreateConnection_1", "HTTPSocketNetwork.so")) {
        SCOPED_TRACE(c.name);
        fs::remove_all(frameworks);
        fs::create_directories(frameworks);
        c.make(module);
        System::DebugLogCapture log;
        auto form = OnlineForm(server.Base());
        const std::string report = BugReportText::JoinLines(form->MakeReport());
        messages.clear();
        form->SendButton().Push();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->sock().Busy(); }, kWaitMs));
        EXPECT_EQ(form->Status().Text(), "Error: 100");
        EXPECT_EQ(messages, (Lines{"The report could not be sent (Error: 100). Press Send to try again, or hold the "
                                   "Alt key and press Save... to keep the report as a text file."}));
        EXPECT_TRUE(form->IsOpen());
        EXPECT_EQ(BugReportText::JoinLines(form->MakeReport()), report);
        EXPECT_TRUE(log.Contains("HTTPSocket: the network module cannot be loaded from " + module.string()));
        EXPECT_TRUE(log.Contains(c.why)) << log.Lines().back();
        EXPECT_EQ(server.connections, 0);
        form->Close();
    }

    fs::remove_all(frameworks);
    bundle_->LinkBuiltFrameworks();
    auto form = OnlineForm(server.Base());
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->IsOpen(); }, kWaitMs)) << form->Status().Text();
    EXPECT_EQ(server.requests.size(), 1u);
}
