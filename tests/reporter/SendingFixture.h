#pragma once
// The upload tests' form: online, with a report in it, sending to a loopback server through the
// network module of the built bundle.

#include "LoopbackServer.h"
#include "ReporterFixture.h"

#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline constexpr int kWaitMs = 10000;

class BugReporterSending : public ReporterFixture {
protected:
    static void SetUpTestSuite()
    {
        ReporterFixture::SetUpTestSuite();
        LoopbackServer::TrustTestCertificate();
    }

    // The socket's network module comes from the built bundle.
    void SetUp() override
    {
        ReporterFixture::SetUp();
        bundle_->LinkBuiltFrameworks();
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

    // An online form whose upload the server holds: it waits for the answer.
    std::shared_ptr<BugReporter> FormWaitingForAnAnswer(LoopbackServer& server)
    {
        server.answer = LoopbackServer::Answer::Hold;
        auto form = OnlineForm(server.Base());
        form->SendButton().Push();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Status().Text() == "Connected"; }, kWaitMs));
        return form;
    }
};
