#include "LoopbackServer.h"
#include "ReporterFixture.h"

#include "reporter/ReportText.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <future>

using Lines = std::vector<std::string>;

namespace {

constexpr int kWaitMs = 10000;

// "text=..." decoded.
std::string DecodedText(const std::string& request)
{
    const std::string body = request.substr(request.find("\r\n\r\n") + 4);
    if (body.rfind("text=", 0) != 0) return "<no text field: " + body + ">";
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(body.substr(5))).toStdString();
}

} // namespace

class BugReporterSending : public ReporterFixture {
protected:
    static void SetUpTestSuite()
    {
        ReporterFixture::SetUpTestSuite();
        LoopbackServer::TrustTestCertificate();
    }

    void TearDown() override
    {
        unsetenv("ZELVANTO_SERVER");
        ReporterFixture::TearDown();
    }

    // An online form with a report in it, uploading to url.
    std::shared_ptr<BugReporter> OnlineForm(const std::string& url)
    {
        setenv("ZELVANTO_SERVER", url.c_str(), 1);
        answeringHosts = 5;
        auto form = NewForm();
        form->SetClassificationBugReport();
        form->Reason().SetText("Reason with\r\na line break");
        form->iName().SetText("A&B=C+D%E ü");
        form->iDescription().SetText("It broke & =+% ü");
        form->CheckSending();
        EXPECT_TRUE(form->HaveInternet);
        form->Show();
        return form;
    }
};

TEST_F(BugReporterSending, PostsTheWholeReportAsOneFormField)
{
    LoopbackServer server(true);
    auto form = OnlineForm(server.URL(true));
    const std::string report = ReportText::JoinLines(form->MakeReport());
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->IsOpen(); }, kWaitMs)) << form->Status().Text();
    ASSERT_EQ(server.requests.size(), 1u);
    const std::string& request = server.requests[0];
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /cgi-bin/bugreporter.php HTTP/1.1");
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(DecodedText(request), report);
    EXPECT_NE(report.find("Reason: Reason with\r\na line break\n"), std::string::npos);
    EXPECT_NE(report.find("Name: A&B=C+D%E ü\n"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n") << "ends with the blank last line";
    EXPECT_EQ(form->Status().Text(), "Page Received: 200");
    EXPECT_TRUE(messages.empty());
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
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nO\r\n1\r\nK\r\n0\r\n\r\n", true, "Page Received: 200"},
    };
    for (const auto& c : cases) {
        LoopbackServer server(false);
        server.reply = c.reply;
        auto form = OnlineForm(server.URL(false));
        form->SendButton().Push();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Status().Text().rfind("Page", 0) == 0; }, kWaitMs)) << c.reply;
        QCoreApplication::processEvents();
        EXPECT_EQ(form->IsOpen(), !c.closes) << c.reply;
        EXPECT_EQ(form->Status().Text(), c.status) << c.reply;
        form->Close();
    }
}

TEST_F(BugReporterSending, SocketErrorsLeaveTheFormOpen)
{
    // The server closes the connection without a word: error 102, which changes nothing.
    LoopbackServer closing(true);
    closing.answer = LoopbackServer::Answer::Close;
    auto form = OnlineForm(closing.URL(true));
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing.requests.empty() && !form->sock().Busy(); }, kWaitMs));
    EXPECT_TRUE(form->IsOpen());
    EXPECT_EQ(form->Status().Text(), "Connected");
    EXPECT_TRUE(form->HaveInternet);
    form->Close();

    // Nobody listens on the port.
    std::string refusedURL;
    {
        LoopbackServer gone(false);
        refusedURL = gone.URL(false);
    }
    auto refused = OnlineForm(refusedURL);
    refused->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused->Status().Text().empty(); }, kWaitMs));
    EXPECT_EQ(refused->Status().Text(), "Error: 100");
    EXPECT_TRUE(refused->IsOpen());

    // A server setting that is no web address.
    auto misnamed = OnlineForm("ftp://127.0.0.1");
    misnamed->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !misnamed->Status().Text().empty(); }, kWaitMs));
    EXPECT_EQ(misnamed->Status().Text(), "Error: 106");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(BugReporterSending, AServerWithAnUntrustedCertificateGetsNothing)
{
    LoopbackServer server(true);
    auto form = OnlineForm(server.URL(true, "localhost.test"));
    System::Network::SetResolver([](const std::string&) { return std::string("127.0.0.1"); });
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Status().Text().empty(); }, kWaitMs));
    EXPECT_EQ(form->Status().Text(), "Error: 100");  // the certificate names another host
    EXPECT_TRUE(server.requests.empty() || server.requests[0].empty());
}

TEST_F(BugReporterSending, AnUnresolvableServerTurnsToSaving)
{
    auto form = OnlineForm("https://unresolvable.test");
    System::Network::SetResolver([](const std::string&) { return std::string(); });
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); }, kWaitMs));
    EXPECT_EQ(messages, (Lines{"There is a problem with the internet connection. You can now save the report and send "
                               "it manually by email."}));
    EXPECT_EQ(dialogs, (Lines{"text Report.txt"}));
    EXPECT_FALSE(form->HaveInternet);
    EXPECT_TRUE(form->IsOpen());  // the save dialog was cancelled
}

TEST_F(BugReporterSending, OneUploadAtATimeAndNothingAfterTheFormClosed)
{
    LoopbackServer server(false);
    server.answer = LoopbackServer::Answer::Hold;
    auto form = OnlineForm(server.URL(false));
    form->SendButton().Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Status().Text() == "Connected"; }, kWaitMs));
    form->SendButton().Push();
    QTest::qWait(50);
    EXPECT_EQ(server.connections, 1);

    form->CancelButton().Push();
    EXPECT_FALSE(form->IsOpen());
    server.Release();
    QTest::qWait(100);
    EXPECT_EQ(form->Status().Text(), "Connected");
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
        {5, true, "Send", true},  // the probe's caption; the Option key saves all the same
    };
    for (const auto& c : cases) {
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
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Save...");
    Keyboard::SetAltKeyOverride(false);
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Send");
    form->HaveInternet = false;
    Timer::AdvanceVirtualClock(500);
    EXPECT_EQ(form->SendButton().Caption(), "Save...");
}

TEST_F(BugReporterSending, AResolverThatNeverAnswersCostsOnlyTheDeadline)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    System::Network::SetResolver([released](const std::string&) {
        released.wait();
        return std::string("127.0.0.2");
    });
    auto form = NewForm();
    const auto start = std::chrono::steady_clock::now();
    form->CheckSending();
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
    for (const std::string& line : lines) expected += line + "\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.rfind("Reason: Please enter your bug report in this form:\n", 0), 0u);
    EXPECT_NE(bytes.find("\nDescription:\n\xC3\xBC\nline two\n\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\n\n");
}
