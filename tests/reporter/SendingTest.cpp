/*
 * Runs the report form's Send and Save paths against LoopbackServer. It checks the upload's
 * request line and headers with its one url-encoded text field, which replies close the form, how
 * each failing server shows its error while leaving the form able to send again, and how
 * connectivity probes, the Alt key and a resolver that blocks choose between uploading and saving.
 * Each upload case gets its form from OnlineForm, pushes Send and waits with QTest::qWaitFor on
 * the socket or the status. DecodedText recovers the report from the captured request, and
 * ExpectSendToWorkAgain repeats the upload to a fresh server.
 */
#include "SendingFixture.h"

#include "report_text/BugReportText.h"
#include "services/HttpReply.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>
#include <optional>

namespace {

// "text=..." decoded.
std::string DecodedText(const std::string& request)
{
    // The body starts after the blank line that ends the head. It holds a single field, so the
    // whole field is everything after "text=".
    const std::string body = request.substr(request.find("\r\n\r\n") + 4);
    if (body.rfind("text=", 0) != 0) return "<no text field: " + body + ">";
    // fromPercentEncoding decodes only %XX and leaves '+' as it is. The decoded text therefore
    // equals the report only if the client percent-encoded its spaces and its '&', '=', '+' and
    // '%'.
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(body.substr(5))).toStdString();
}

// After a failed upload is acknowledged the form is there with its report, and Send uploads it.
void ExpectSendToWorkAgain(BugReporter& form)
{
    // The report is captured before Send, so the check proves that the same text, unchanged,
    // reaches the second server.
    const std::string report = BugReportText::JoinLines(form.MakeReport());
    LoopbackServer server;
    // The same form reads ZELVANTO_SERVER again on this Send, so pointing it at the new server
    // sends the retry there.
    setenv("ZELVANTO_SERVER", server.Base().c_str(), 1);
    // Some failing cases shorten the deadline, for example to 500 ms. Restoring it here keeps the
    // retry from failing on time alone.
    form.sock().Deadline = Settings::kUploadDeadline;
    form.SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsOpen(); }, kWaitMs)) << form.Status().Text();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(DecodedText(server.requests[0]), report);
}

} // namespace

TEST_F(BugReporterSending, PostsTheWholeReportAsOneFormField)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    auto form = OnlineForm(server.Base());
    const std::string report = BugReportText::JoinLines(form->MakeReport());
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->IsOpen(); }, kWaitMs)) << form->Status().Text();
    ASSERT_EQ(server.requests.size(), 1u);
    const std::string& request = server.requests[0];
    // The first line of the request, up to its CRLF, names the script and HTTP/1.1.
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /cgi-bin/bugreporter.php HTTP/1.1");
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(DecodedText(request), report);
    // The report keeps the CRLF typed into the Reason and the raw special characters. Only the
    // transport encodes them.
    EXPECT_NE(report.find("Reason: Reason with\r\na line break\n"), std::string::npos);
    EXPECT_NE(report.find("Name: A&B=C+D%E ü\n"), std::string::npos);
    // The last report line is blank, so the text ends in two LFs.
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n") << "ends with the blank last line";
    EXPECT_EQ(form->Status().Text(), "Page Received: 200");
    EXPECT_TRUE(messages.empty());
}

// A server named by its IPv6 address is named in brackets in the Host header, as the URL has it.
TEST_F(BugReporterSending, AnIPv6AddressIsBracketedInTheHostHeader)
{
    LoopbackServer server(LoopbackServer::Scheme::Http, QHostAddress(QHostAddress::LocalHostIPv6));
    // The test is skipped when the server cannot listen on ::1.
    if (!server.Listening()) GTEST_SKIP() << "no ::1 on this machine";
    auto form = OnlineForm(server.Base("[::1]"));
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->IsOpen(); }, kWaitMs)) << form->Status().Text();
    ASSERT_EQ(server.requests.size(), 1u);
    // rfind(':') finds the colon before the port, and the substring keeps that colon, for example
    // ":54321".
    const std::string port = server.Base().substr(server.Base().rfind(':'));
    EXPECT_NE(server.requests[0].find("\r\nHost: [::1]" + port + "\r\n"), std::string::npos) << server.requests[0];
}

TEST_F(BugReporterSending, OnlyARepliesBeginningWithOKCloseTheForm)
{
    const struct {
        const char* reply;
        bool closes;
        const char* status;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nOK\r\n", true, "Page Received: 200"},
        {"HTTP/1.0 200 OK\r\n\r\nok... thank you", true, "Page Received: 200"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nNO", false, "Page Received: 200"},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false, "Page Received: 500"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nO\r\n1\r\nK\r\n0\r\n\r\n", true,
         "Page Received: 200"},
    };
    for (const auto& c : cases) {
        LoopbackServer server;
        server.reply = c.reply;
        auto form = OnlineForm(server.Base());
        form->SendButton().Push();
        // A status that starts with "Page" means the reply was read. The form then judges its
        // body.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Status().Text().rfind("Page", 0) == 0; }, kWaitMs)) << c.reply;
        // This runs the events that were queued after the status was set, such as the form
        // closing, before IsOpen is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->IsOpen(), !c.closes) << c.reply;
        EXPECT_EQ(form->Status().Text(), c.status) << c.reply;
        EXPECT_EQ(messages.size(), c.closes ? 0u : 1u) << c.reply; // a reply without OK is a failed upload
        messages.clear();
        form->Close();
    }
}

// Every way an upload can fail under a broken or hostile server, on loopback: the form shows the
// error inside itself and in a message box, and stays open with the report for another Send; the
// reply reader's own counters show that it kept a bounded number of bytes and looked at each a few
// times, whatever the server sent. Replies HTTP allows (interim replies, folded headers) arrive.
TEST_F(BugReporterSending, FailedUploadsAreShownAndTheReaderStaysBounded)
{
    using Answer = LoopbackServer::Answer;
    using namespace std::chrono_literals;
    // Every chunked case starts from this head.
    const std::string chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    std::string oneByteChunks = chunkedHead + "2\r\nOK\r\n";
    // 100,000 chunks of one byte each follow "OK", a body of 100,002 bytes. Its case allows at
    // most 100,000 + 1024 bytes kept, so the reader may keep the body plus about 1 KB, but not one
    // copy of the reply per chunk.
    for (int i = 0; i < 100000; ++i) oneByteChunks += "1\r\nz\r\n";
    oneByteChunks += "0\r\n\r\n";
    const RefusingPort nobodyListens;
    // By default a case may keep a full head plus a full body.
    constexpr std::size_t kAnyReply = kHttpReplyMaxHead + kHttpReplyMaxBody;
    const struct {
        const char* what;
        Answer answer;
        std::string reply;
        std::string piece = {}; // Stream: sent again and again
        int intervalMs = 1;
        std::chrono::milliseconds deadline = Settings::kUploadDeadline;
        std::vector<std::string> addresses = {}; // of the server's name "upload.test", else 127.0.0.1
        std::string url = {};                    // in place of the server's
        const char* status = "";
        // mostKept is the bound on LastReadCounts().mostKept, the largest number of reply bytes
        // the reader held at one time.
        std::size_t mostKept = kAnyReply;
    } cases[] = {
        {"endless chunk-size line",
         Answer::Stream,
         chunkedHead + "1;x=",
         std::string(60000, 'a'),
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Error: 109",
         kHttpReplyMaxChunkLine + 256},
        {"one byte every 20 ms", Answer::Stream, "HTTP/1.1 200 OK\r\n", "X", 20, 500ms, {}, {}, "Error: 100", 1024},
        {"refused first address",
         Answer::Reply,
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {"::1", "127.0.0.1"},
         {},
         "Page Received: 200",
         1024},
        {"body over the limit",
         Answer::Reply,
         "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Error: 109",
         1024},
        {"reset mid-reply",
         Answer::Reset,
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Error: 109",
         1024},
        {"closed unanswered", Answer::Close, "", {}, 1, Settings::kUploadDeadline, {}, {}, "Error: 102", 0},
        {"a large reply in one-byte chunks",
         Answer::Reply,
         oneByteChunks,
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Page Received: 200",
         100000 + 1024},
        {"nobody listens",
         Answer::Reply,
         "",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         nobodyListens.Url(),
         "Error: 100",
         0},
        {"no web address", Answer::Reply, "", {}, 1, Settings::kUploadDeadline, {}, "ftp://127.0.0.1", "Error: 106", 0},
        {"server error",
         Answer::Reply,
         "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nError",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Page Received: 500",
         1024},
        {"two lengths",
         Answer::Reply,
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Error: 109",
         1024},
        {"interim replies first",
         Answer::Reply,
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Page Received: 200",
         1024},
        {"switching protocols",
         Answer::Reply,
         "HTTP/1.1 101 Switching Protocols\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Error: 109",
         1024},
        {"folded header",
         Answer::Reply,
         "HTTP/1.1 200 OK\r\nX-Folded: a\r\n b\r\nContent-Length: 2\r\n\r\nOK",
         {},
         1,
         Settings::kUploadDeadline,
         {},
         {},
         "Page Received: 200",
         1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.answer = c.answer;
        server.reply = c.reply;
        server.piece = c.piece;
        server.streamIntervalMs = c.intervalMs;
        // A case with addresses goes through the name "upload.test" so that its resolver list is
        // used. A case with its own url uses that url, and any other case uses 127.0.0.1.
        const std::string url = !c.url.empty() ? c.url : server.Base(c.addresses.empty() ? "127.0.0.1" : "upload.test");
        const std::vector<std::string> addresses = c.addresses;
        // Only the probe hosts and "upload.test" resolve, so every case passes the connectivity
        // check inside OnlineForm.
        System::Network::SetResolver([addresses](const std::string& name) -> System::Network::Addresses {
            if (name == "upload.test") return addresses;
            return std::string(IsProbeHost(name, 5) ? "127.0.0.2" : "");
        });
        auto form = OnlineForm(url);
        // The default deadline is checked before the case overrides it.
        EXPECT_EQ(form->sock().Deadline, Settings::kUploadDeadline);
        form->sock().Deadline = c.deadline;
        messages.clear();
        form->SendButton().Push();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->sock().Busy(); }, kWaitMs)) << form->Status().Text();
        EXPECT_EQ(form->Status().Text(), c.status);
        if (std::string_view(c.status) == "Page Received: 200") {
            EXPECT_FALSE(form->IsOpen());
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(form->IsOpen());
            EXPECT_EQ(messages, (Lines{"The report could not be sent (" + std::string(c.status) +
                                       "). Press Send to try again, or hold the Alt key and press Save... to keep "
                                       "the report as a text file."}));
        }
        // A failed upload opens no save dialog. The form stays open for another Send.
        EXPECT_TRUE(dialogs.empty());
        // Only the case with addresses checks the count, to show that the refused first address
        // never reached the server.
        if (!c.addresses.empty()) {
            EXPECT_EQ(server.connections, 1);
        }
        const HTTPSocket::ReadCounts counts = form->sock().LastReadCounts();
        EXPECT_LE(counts.mostKept, c.mostKept);
        // On average the reader may look at each received byte at most three times, whatever the
        // server sent.
        EXPECT_LE(counts.lookedAt, 3 * counts.received);
        // Only a form that stayed open is retried, to confirm that the failure left it able to
        // upload.
        if (form->IsOpen()) ExpectSendToWorkAgain(*form);
        form->Close();
    }
}

TEST_F(BugReporterSending, AServerWithAnUntrustedCertificateGetsNothing)
{
    LoopbackServer server(LoopbackServer::Scheme::Https);
    // The certificate does not name localhost.test. OnlineForm still probes with the fixture's
    // resolver, which is why the catch-all resolver is installed only afterwards.
    auto form = OnlineForm(server.Base("localhost.test"));
    System::Network::SetResolver([](const std::string&) { return std::string("127.0.0.1"); });
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Status().Text().empty(); }, kWaitMs));
    EXPECT_EQ(form->Status().Text(), "Error: 100"); // the certificate names another host
    // The server records either no connection at all or one that sent no request bytes: the TLS
    // handshake failed before the POST.
    EXPECT_TRUE(server.requests.empty() || server.requests[0].empty());
    EXPECT_EQ(messages.size(), 1u);
    ExpectSendToWorkAgain(*form);
}

// A name the resolver says nothing about, or one it never answers for within the probe's deadline.
TEST_F(BugReporterSending, AnUnresolvableServerTurnsToSaving)
{
    using namespace std::chrono_literals;
    // The promise is fulfilled only at the end. Until then the lookup in the "no answer" round
    // stays blocked, and only LookupDeadline can end it.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "no address" : "no answer");
        System::Network::SetResolver([answers, released](const std::string& name) {
            // Three answering probe hosts are enough for the form to come online, as the case with
            // 3 in ConnectivityDecidesBetweenSendAndSave shows.
            if (IsProbeHost(name, 3)) return std::string("127.0.0.2"); // not the server's name
            if (!answers && name == "unresolvable.test") released.wait();
            return std::string();
        });
        auto form = OnlineForm("https://unresolvable.test");
        EXPECT_EQ(form->sock().LookupDeadline, Settings::kProbeDeadline);
        form->sock().LookupDeadline = 200ms;
        messages.clear();
        dialogs.clear();
        form->SendButton().Push();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); }, kWaitMs));
        EXPECT_EQ(messages, (Lines{"There is a problem with the internet connection. You can now save the report and "
                                   "send it manually by email."}));
        EXPECT_EQ(dialogs, (Lines{"text Report.txt"}));
        EXPECT_FALSE(form->HaveInternet);
        EXPECT_TRUE(form->IsOpen()); // the save dialog was cancelled
        form->Close();
    }
    // This releases every resolver call still blocked from the "no answer" round.
    release.set_value();
}

TEST_F(BugReporterSending, OneUploadAtATimeAndNothingAfterTheFormClosed)
{
    LoopbackServer server;
    auto form = FormWaitingForAnAnswer(server);
    // The first upload is still held, so this second Push must not open another connection.
    form->SendButton().Push();
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 1);

    form->CancelButton().Push();
    EXPECT_FALSE(form->IsOpen());
    // The form is already closed when the held reply arrives, so its status stays "Connected".
    server.Release();
    QTest::qWait(100);
    EXPECT_EQ(form->Status().Text(), "Connected");
}

// Save... (Alt held) while an upload waits for its answer: the save dialog has the form to itself.
// The answer arrived under the dialog: accepted, it closed the form there, and the report was saved
// after it was sent; a name that did not resolve opened a second save dialog.
TEST_F(BugReporterSending, SavingTakesOverFromAnUploadUnderWay)
{
    LoopbackServer server;
    auto form = FormWaitingForAnAnswer(server);
    std::optional<bool> uploadingUnderTheDialog;
    // This handler returns at once with no file and records whether the upload was still running
    // when the dialog opened.
    SetSaveDialogHandler([&](const std::string&, const std::string&) -> Ref<FolderItem> {
        uploadingUnderTheDialog = form->sock().Busy();
        return nullptr;
    });
    // With Alt held, Send acts as Save..., which stops the upload before the dialog opens and
    // clears the status.
    Keyboard::SetAltKeyOverride(true);
    form->SendButton().Push();
    Keyboard::SetAltKeyOverride(false);
    EXPECT_EQ(uploadingUnderTheDialog, false);
    EXPECT_EQ(form->Status().Text(), "");
    // The held connection now gets its reply. The form must still send the report again to a new
    // server.
    server.Release();
    ExpectSendToWorkAgain(*form);
}

// The minute of the automatic send runs out while the box of a failed Send is open: nothing is sent
// behind it (a second upload accepted there closed the form under a box saying it was not sent).
TEST_F(BugReporterSending, AFailureBoxIsNotAnsweredByTheAutomaticSend)
{
    LoopbackServer server;
    server.reply = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\n\r\nError";
    auto form = OnlineForm(server.Base());
    SetMsgBoxHandler([&](const std::string& message) {
        messages.push_back(message);
        // 60,000 virtual ms is the minute of the automatic send. It runs out while the box is
        // open, and the socket must stay idle. RunLikeAModalDialog then lets any queued work run
        // inside the box.
        Timer::AdvanceVirtualClock(60000);
        EXPECT_FALSE(form->sock().Busy());
        RunLikeAModalDialog();
    });
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    EXPECT_TRUE(form->IsOpen());
    EXPECT_EQ(form->Status().Text(), "Page Received: 500");
}

TEST_F(BugReporterSending, ConnectivityDecidesBetweenSendAndSave)
{
    const struct {
        int answering;
        bool alt;
        const char* caption;
        bool saves;
    } cases[] = {
        {2, false, "Save...", true},
        {3, false, "Send", false},
        {5, true, "Send", true}, // the probe's caption; the Option key saves all the same
    };
    for (const auto& c : cases) {
        // Port 1 is only a target here. In the "Send" case the test checks only that an upload has
        // started.
        setenv("ZELVANTO_SERVER", "http://127.0.0.1:1", 1);
        answeringHosts = c.answering;
        dialogs.clear();
        auto form = NewForm();
        form->CheckSending();
        EXPECT_EQ(form->SendButton().Caption(), c.caption) << c.answering;
        Keyboard::SetAltKeyOverride(c.alt);
        form->SendButton().Push();
        EXPECT_EQ(dialogs.size(), c.saves ? 1u : 0u) << c.answering;
        EXPECT_EQ(form->sock().Busy(), !c.saves) << c.answering;
        Keyboard::SetAltKeyOverride(false);
        form->Close();
    }
}

TEST_F(BugReporterSending, CaptionFollowsTheOptionKey)
{
    answeringHosts = 5;
    auto form = NewForm();
    form->CheckSending();
    Keyboard::SetAltKeyOverride(true);
    // The caption changes only after 500 virtual ms have passed, so the clock is advanced before
    // each check.
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Save...");
    Keyboard::SetAltKeyOverride(false);
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Send");
    // Without internet the caption reads "Save..." even when Alt is up.
    form->HaveInternet = false;
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Save...");
}

TEST_F(BugReporterSending, AResolverThatNeverAnswersCostsOnlyTheDeadline)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // This resolver blocks every lookup until release, so CheckSending can finish only because its
    // probe deadline runs out.
    System::Network::SetResolver([released](const std::string&) {
        released.wait();
        return std::string("127.0.0.2");
    });
    auto form = NewForm();
    const auto start = std::chrono::steady_clock::now();
    form->CheckSending();
    // Three probe deadlines leave room for the check's own work. A CheckSending that waited for
    // the resolver would never get here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, Settings::kProbeDeadline * 3);
    EXPECT_FALSE(form->HaveInternet);
    EXPECT_EQ(form->SendButton().Caption(), "Save...");
    release.set_value();
}

TEST_F(BugReporterSending, SavesTheReportAsText)
{
    auto form = NewForm();
    form->SetClassificationBugReport();
    form->Reason().SetText("Please enter your bug report in this form:");
    form->iDescription().SetText("ü\r\nline two");
    form->SetDetails("save", nullptr, nullptr);
    form->Show();

    // Cancelled dialog, then a file that cannot be created: the form stays.
    form->SendButton().Push();
    EXPECT_EQ(dialogs, (Lines{"text Report.txt"}));
    EXPECT_TRUE(form->IsOpen());
    // The folder does not exist, so the file cannot be created. The form reports that and stays
    // open.
    saveTarget = Temp("no such folder") / "Report.txt";
    form->SendButton().Push();
    EXPECT_EQ(messages, (Lines{"Failed to create text file."}));
    EXPECT_TRUE(form->IsOpen());

    saveTarget = Temp("Report.txt");
    const Lines lines = form->MakeReport();
    form->SendButton().Push();
    EXPECT_FALSE(form->IsOpen());
    EXPECT_EQ(messages.back(), "The file was saved. Please email it to support@kolmera.example. Thank you.");
    std::ifstream saved(*saveTarget, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    std::string expected;
    // The saved file is each report line followed by an LF.
    for (const std::string& line : lines) expected += line + "\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.rfind("Reason: Please enter your bug report in this form:\n", 0), 0u);
    // The CRLF in the description became two lines, and "ü" is stored as its two UTF-8 bytes, C3
    // BC.
    EXPECT_NE(bytes.find("\nDescription:\n\xC3\xBC\nline two\n\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\n\n");
}

// Not the working directory (from "/" it proposed "/Report.txt"): Documents, else home.
TEST_F(BugReporterSending, TheSaveDialogStartsInDocumentsElseHome)
{
    const fs::path home = Temp("home");
    fs::create_directories(home);
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    // XDG_CONFIG_HOME is set inside the temporary home as well, so that lookups that read it stay
    // inside that home.
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    const fs::path withoutDocuments = SaveDialogStartPath("Report.txt");
    fs::create_directories(home / "Documents");
    const fs::path withDocuments = SaveDialogStartPath("Report.txt");
    // HOME is restored before the checks, so the values are compared only after the environment is
    // back as it was.
    setenv("HOME", savedHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(withoutDocuments, home / "Report.txt");
    EXPECT_EQ(withDocuments, home / "Documents" / "Report.txt");
}
