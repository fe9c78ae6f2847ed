// "Fehler melden" in the main window: the feedback page in the forum window, or in the browser with
// the Option key held. The maker's server is a loopback server here. The test's bundle has the web
// module only where a test links it in.

#include "LoopbackServer.h"
#include "WebTestSupport.h"

#include "../checks/MainWindowFixture.h"

#include "core/Settings.h"
#include "reporter/ForumFenster.h"
#include "log/DebugLog.h"
#include "ui/MsgBox.h"
#include "ui/ShowURL.h"

#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A main window set up with a loopback feedback page, a recording browser handler and the server
// address in the environment; TearDown undoes each of these.
class FehlerButtonTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        server_.AddPage("/Zelvanto/Feedback", "<title>Kolmera-Forum</title><p>Zelvanto</p>");
        // Settings::FeedbackPage builds the address from this variable, so the button points at
        // the loopback server; the last argument overwrites any value already set.
        setenv("ZELVANTO_SERVER", server_.Base().c_str(), 1);
        // Records each address and returns browserOpens_ as whether a browser opened; the handler
        // that was there before is kept for TearDown.
        previousBrowser_ = SetShowURLHandler([this](const std::string& url) {
            browser_.push_back(url);
            return browserOpens_;
        });
        UseMachine(SupportedMac());
        main_ = MainWindow::Get();
    }

    void TearDown() override
    {
        // Releasing the key first keeps a held Option key from carrying into the next case.
        HoldOptionKey(false);
        SetShowURLHandler(previousBrowser_);
        unsetenv("ZELVANTO_SERVER");
        main_.reset();
        MainWindowFixture::TearDown();
    }

    // The key goes through the window system, as the user's would.
    void HoldOptionKey(bool held)
    {
        QWindow* window = main_->Widget()->windowHandle();
        if (held) {
            // Qt reports the Option key as Key_Alt with the Alt modifier.
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
        } else {
            QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
        }
    }

    std::string Feedback() const { return server_.Url("/Zelvanto/Feedback"); }

    LoopbackServer server_;
    std::shared_ptr<MainWindow> main_;
    std::vector<std::string> browser_;
    bool browserOpens_ = true;
    ShowURLHandler previousBrowser_;
};

TEST_F(FehlerButtonTest, OptionKeyOpensTheFeedbackPageInTheBrowserAndNoForumWindowEvenWithoutTheWebModule)
{
    HoldOptionKey(true);
    main_->FehlerButton().Push();
    EXPECT_EQ(browser_, std::vector{Feedback()});
    EXPECT_EQ(Window::Find<ForumFenster>(), nullptr);
}

// No browser launcher, or one that fails: the user gets the address to open by hand, the log a line.
TEST_F(FehlerButtonTest, OptionKeyWithoutABrowserNamesTheAddressInAMessage)
{
    browserOpens_ = false;
    std::vector<std::string> messages;
    // The previous handler is put back before any assertion, because a failed ASSERT returns early
    // and would leave behind a handler that writes to this local vector.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](const std::string& message) { messages.push_back(message); });
    System::DebugLogCapture log;
    HoldOptionKey(true);
    main_->FehlerButton().Push();
    SetMsgBoxHandler(previous);
    EXPECT_EQ(browser_, std::vector{Feedback()});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Feedback()), std::string::npos) << messages[0];
    EXPECT_TRUE(log.Contains("ShowURL: no browser opened " + Feedback()));
    EXPECT_EQ(Window::Find<ForumFenster>(), nullptr);
}

TEST_F(FehlerButtonTest, ClickShowsTheFeedbackPageInOneForumWindowAndLoadsItAgainOnTheNext)
{
    bundle_->LinkBuiltFrameworks();
    System::DebugLogCapture log;
    main_->FehlerButton().Push();
    auto forum = Window::Find<ForumFenster>();
    ASSERT_NE(forum, nullptr);
    EXPECT_TRUE(forum->Visible());
    // A hidden bar means the load has finished.
    EXPECT_TRUE(WaitFor([&] { return forum->Title() == "Kolmera-Forum" && !forum->bar().Visible(); }))
        << forum->Title();

    const std::string complete = "ForumFenster.web.DocumentComplete: " + Feedback();
    const auto completions = [&] {
        const auto lines = log.Lines();
        return std::count(lines.begin(), lines.end(), complete);
    };
    main_->FehlerButton().Push();
    // Two completion lines mean the second push loaded the page again, rather than only bringing
    // the window forward.
    EXPECT_TRUE(WaitFor([&] { return completions() == 2; })) << "the page is loaded again";
    EXPECT_EQ(Window::Find<ForumFenster>(), forum);
    const auto windows = Window::OpenWindows();
    // Exactly one forum window among all open windows.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](const auto& w) { return std::dynamic_pointer_cast<ForumFenster>(w) != nullptr; }),
              1);
    // A click without the Option key never goes to the browser.
    EXPECT_TRUE(browser_.empty());
}

TEST(FeedbackAddress, IsTheMakersHttpsServerUnlessTheEnvironmentNamesOne)
{
    unsetenv("ZELVANTO_SERVER");
    const std::string compiled = Settings::FeedbackPage();
    EXPECT_TRUE(compiled.starts_with("https://")) << compiled;
    EXPECT_TRUE(compiled.ends_with("/Zelvanto/Feedback")) << compiled;
    // A trailing slash on the server address gives the same page address, with no double slash.
    for (const char* server : {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"}) {
        setenv("ZELVANTO_SERVER", server, 1);
        EXPECT_EQ(Settings::FeedbackPage(), "http://127.0.0.1:8080/Zelvanto/Feedback") << server;
    }
    unsetenv("ZELVANTO_SERVER");
}

} // namespace
