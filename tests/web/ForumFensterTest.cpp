// The forum window on pages of a loopback server: what the viewer's events do to the window and the log.

#include "ControlNamed.h"
#include "ForumPages.h"
#include "LoopbackServer.h"
#include "PageScripts.h"
#include "TestPaths.h"

#include "reporter/ForumFenster.h"
#include "log/DebugLog.h"
#include "ui/MessageDialog.h"
#include "ui/MsgBox.h"
#include "ui/web/LoadErrorText.h"

#include <QClipboard>
#include <QLabel>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The introduction that Label1 must show in every forum window, checked in the first window and in
// one a link opens.
constexpr char kIntroduction[] =
    "Falls Sie einen Fehler in unserem Zelvanto gefunden haben, freuen wir uns über eine Mitteilung. Sie können "
    "in diesem Fenster die Mitteilungen anderer Anwender lesen und einen eigenen Kommentar dazu abgeben. Dieser "
    "wird nach dem Absenden im Kolmera-Forum veröffentlicht.";

// The link fills the top of the page, so a click or hover at (100, 100) of the viewer lands on it.
constexpr char kLinksPage[] =
    "<title>Erste Seite</title><body style='margin:0'>"
    "<a href='/second' target='_blank' style='display:block;height:200px;background:#ccd'>Neues Fenster</a>"
    "<p>Das Forum</p></body>";
// The page the link on kLinksPage opens; its title tells when a load of it is done.
constexpr char kSecondPage[] = "<title>Zweite Seite</title><p>Weiter</p>";
// Tries to open twenty windows without a click, then tells how many it got.
constexpr char kFloodPage[] = "<title>Flut</title><script>var opened = 0;"
                              "for (var i = 0; i < 20; ++i) if (window.open('/second')) ++opened;"
                              "document.title = 'geoeffnet ' + opened;</script>";
// autofocus puts the caret in the text area, which the edit menu test acts on.
constexpr char kEditPage[] = "<title>Text</title><textarea id='t' autofocus>Hallo Welt</textarea>";

// The open windows that are forum windows, in the order OpenWindows gives them.
std::vector<std::shared_ptr<ForumFenster>> ForumWindows()
{
    std::vector<std::shared_ptr<ForumFenster>> windows;
    for (const auto& window : Window::OpenWindows())
        if (auto forum = std::dynamic_pointer_cast<ForumFenster>(window)) windows.push_back(forum);
    return windows;
}

} // namespace

class ForumFensterTest : public ForumPages {
protected:
    static void SetUpTestSuite()
    {
        StartToolkit();
        Application::SetExecutablePath(TestPaths::Bundle() / "Contents/MacOS/Zelvanto");
        // The engine starts with the first viewer; that is when it decides on its sandbox.
        System::DebugLogCapture log;
        Window::New<ForumFenster>()->Close();
        // Kept for the sandbox test, which could not see this line later because the engine
        // decides only once.
        sandboxOffLogged_ = log.Contains("HTMLViewer: running as root, the web engine's sandbox is off");
        // No forum window from the probe is left over for the first case.
        CloseAllWindows();
    }

    void SetUp() override
    {
        ForumPages::SetUp();
        // Pages are registered on the fixture's server for each case.
        server_.AddPage("/links", kLinksPage);
        server_.AddPage("/second", kSecondPage);
        server_.AddPage("/flood", kFloodPage);
        server_.AddPage("/edit", kEditPage);
        // A page without a title, for the case where the window gets its own title back.
        server_.AddPage("/untitled", "<p>Ohne Titel</p>");
    }

    static inline bool sandboxOffLogged_ = false;
};

TEST_F(ForumFensterTest, OpensWithItsSettingsAndControlsInPlace)
{
    auto window = ForumFenster::Get();
    EXPECT_EQ(window, ForumFenster::Get()) << "the accessor returns the open window";
    EXPECT_EQ(window->Title(), "Problem melden");
    EXPECT_EQ(window->Width(), 600);
    EXPECT_EQ(window->Height(), 600);
    EXPECT_EQ(window->MinWidth(), 600);
    EXPECT_EQ(window->MinHeight(), 400);
    EXPECT_TRUE(window->Resizeable());
    EXPECT_TRUE(window->Visible());

    const struct {
        const char* name;
        int left, top, width, height;
        bool lockLeft, lockTop, lockRight, lockBottom;
    } places[] = {
        {"Status", 0, 586, 468, 15, true, false, true, true},
        {"web", 0, 88, 600, 499, true, true, true, true},
        {"Label1", 20, 14, 560, 68, true, true, true, false},
        {"bar", 480, 582, 100, 18, false, false, true, true},
    };
    // Each control's bounds and four locks as laid out at the window's 600 by 600 size.
    for (const auto& p : places) {
        const Control* control = ControlNamed(*window, p.name);
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->Left(), p.left) << p.name;
        EXPECT_EQ(control->Top(), p.top) << p.name;
        EXPECT_EQ(control->Width(), p.width) << p.name;
        EXPECT_EQ(control->Height(), p.height) << p.name;
        EXPECT_EQ(control->LockLeft(), p.lockLeft) << p.name;
        EXPECT_EQ(control->LockTop(), p.lockTop) << p.name;
        EXPECT_EQ(control->LockRight(), p.lockRight) << p.name;
        EXPECT_EQ(control->LockBottom(), p.lockBottom) << p.name;
        EXPECT_TRUE(control->Visible()) << p.name;
    }
    EXPECT_EQ(window->Label1().Text(), kIntroduction);
    EXPECT_EQ(window->Status().Text(), "");
    EXPECT_EQ(window->bar().Maximum(), 100);
    EXPECT_EQ(window->bar().Value(), 0);

    // Growing the window keeps the bar at the bottom right and the viewer filling the middle.
    window->SetSize(800, 700);
    // The bar keeps 20 to its right and 0 below, so its left is 800 - 20 - 100 = 680 and its top
    // 700 - 18 = 682; the viewer, locked on all sides, grows by 200 to 800 wide and by 100 to 599
    // high.
    EXPECT_EQ(window->bar().Left(), 680);
    EXPECT_EQ(window->bar().Top(), 682);
    EXPECT_EQ(window->web().Width(), 800);
    EXPECT_EQ(window->web().Height(), 599);
}

// The sandbox is off exactly when the tests run with effective user id 0.
TEST_F(ForumFensterTest, EngineSandboxIsOffOnlyForRootAndTheLogSaysSo) { EXPECT_EQ(sandboxOffLogged_, geteuid() == 0); }

TEST_F(ForumFensterTest, TitleProgressAndLogFollowEachPage)
{
    auto window = ForumFenster::Get();
    HTMLViewer& web = window->web();
    // What the bar shows right after each begin and progress event.
    std::vector<std::pair<bool, int>> atBegin;
    std::vector<std::pair<int, int>> progressShown;
    // Wraps the window's own handler; calling it first means the bar recorded is the bar after the
    // window has handled the event.
    web.DocumentBegin = [original = web.DocumentBegin, &atBegin, w = window.get()](HTMLViewer& v,
                                                                                   const std::string& url) {
        original(v, url);
        atBegin.emplace_back(w->bar().Visible(), w->bar().Value());
    };
    web.DocumentProgressChanged = [original = web.DocumentProgressChanged, &progressShown,
                                   w = window.get()](HTMLViewer& v, const std::string& url, std::int32_t progress) {
        original(v, url, progress);
        progressShown.emplace_back(progress, w->bar().Value());
    };

    System::DebugLogCapture log;
    const std::string first = server_.Url("/links");
    web.LoadURL(first);
    ASSERT_TRUE(WaitFor([&] { return Loaded(*window, "Erste Seite"); })) << window->Title();
    EXPECT_EQ(window->bar().Value(), 100);
    const auto lines = log.Lines();
    // Each line must appear somewhere in the log; their order is not checked.
    for (const std::string& line : std::vector<std::string>{
             "ForumFenster.web.CancelLoad: " + first, "ForumFenster.web.DocumentBegin: " + first,
             "ForumFenster.web.DocumentProgressChanged: " + first, "ForumFenster.web.TitleChanged: Erste Seite",
             "ForumFenster.web.DocumentComplete: " + first, "ForumFenster.web.SecurityChanged: False"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    ASSERT_FALSE(progressShown.empty());
    // After every progress event, the bar shows exactly that progress.
    for (const auto& [progress, shown] : progressShown) EXPECT_EQ(shown, progress);

    // A page without a title of its own gives the window its own title back.
    web.LoadURL(server_.Url("/untitled"));
    // The title does not change here, so the test waits for the load to complete instead.
    ASSERT_TRUE(
        WaitFor([&] { return log.Contains("ForumFenster.web.DocumentComplete: " + server_.Url("/untitled")); }));
    EXPECT_EQ(window->Title(), "Problem melden");
    // The empty title is still logged.
    EXPECT_TRUE(log.Contains("ForumFenster.web.TitleChanged: "));

    // The next page shows the bar again at 0, and the title follows it.
    window->bar().SetValue(55);
    web.LoadURL(server_.Url("/second"));
    ASSERT_TRUE(WaitFor([&] { return Loaded(*window, "Zweite Seite"); })) << window->Title();
    // Three begins, for /links, /untitled and /second, each with the bar visible at 0.
    ASSERT_EQ(atBegin.size(), 3u);
    for (const auto& [visible, value] : atBegin) {
        EXPECT_TRUE(visible);
        EXPECT_EQ(value, 0);
    }
    // No load in this case showed a message box.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ForumFensterTest, StatusLineShowsTheTextAndLogsOnlyWhatIsNotEmpty)
{
    auto window = ForumFenster::Get();
    const struct {
        const char* text;
        bool logged;
    } cases[] = {{"Verbinde mit dem Forum", true}, {"", false}};
    for (const auto& c : cases) {
        System::DebugLogCapture log;
        // A different text first, so the empty case shows the line really was cleared.
        window->Status().SetText("vorher");
        // The handler is called directly, without the viewer.
        window->web_StatusChanged(c.text);
        EXPECT_EQ(window->Status().Text(), c.text);
        const std::vector<std::string> expected =
            c.logged ? std::vector<std::string>{std::string("ForumFenster.web.StatusChanged: ") + c.text}
                     : std::vector<std::string>{};
        EXPECT_EQ(log.Lines(), expected);
    }
}

TEST_F(ForumFensterTest, HoveringALinkShowsItsAddressInTheStatusLine)
{
    auto window = OpenOn("/links", "Erste Seite");
    // The view's focus proxy is the widget that takes mouse input for the page.
    QWidget* surface = ViewOf(window->web()).focusProxy();
    ASSERT_NE(surface, nullptr);
    System::DebugLogCapture log;
    const std::string target = server_.Url("/second");
    // The move is sent again on each poll, since moves sent before the page is ready are lost.
    EXPECT_TRUE(WaitFor([&] {
        QTest::mouseMove(surface, QPoint(100, 100));
        return window->Status().Text() == target;
    })) << window->Status().Text();
    EXPECT_TRUE(log.Contains("ForumFenster.web.StatusChanged: " + target));
    log.Clear();
    EXPECT_TRUE(WaitFor([&] {
        // y = 400 lies below the 200-pixel-high link, so the status clears.
        QTest::mouseMove(surface, QPoint(100, 400));
        return window->Status().Text().empty();
    })) << window->Status().Text();
    EXPECT_FALSE(log.Contains("StatusChanged")) << "an empty status writes no line";
}

TEST_F(ForumFensterTest, ClickedLinkWithNewWindowTargetOpensAFurtherForumWindow)
{
    auto first = OpenOn("/links", "Erste Seite");
    System::DebugLogCapture log;
    QWidget* surface = ViewOf(first->web()).focusProxy();
    // A click sent before the page takes input is dropped on a slow machine: the link shown in the
    // status line on hover says the page has it.
    ASSERT_TRUE(WaitFor([&] {
        QTest::mouseMove(surface, QPoint(100, 100));
        return first->Status().Text() == server_.Url("/second");
    })) << first->Status().Text();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
    // The new window comes from the engine asynchronously.
    ASSERT_TRUE(WaitFor([] { return ForumWindows().size() == 2; }));
    auto windows = ForumWindows();
    // Whichever of the two is not the first.
    auto second = windows[0] == first ? windows[1] : windows[0];
    EXPECT_TRUE(WaitFor([&] { return Loaded(*second, "Zweite Seite"); })) << second->Title();
    EXPECT_TRUE(log.Contains("ForumFenster.web.NewWindow"));
    EXPECT_TRUE(second->Visible());
    EXPECT_EQ(second->Label1().Text(), kIntroduction);
    // The new window has its own controls.
    EXPECT_NE(&second->bar(), &first->bar());
    EXPECT_EQ(first->Title(), "Erste Seite");
    // The first window still shows /links: the link opened in the new window and did not navigate
    // this one.
    EXPECT_EQ(ViewOf(first->web()).url().path().toStdString(), "/links");
    EXPECT_EQ(ForumFenster::Get(), first) << "the accessor keeps answering the first window";
}

TEST_F(ForumFensterTest, PageCannotOpenWindowsWithoutAClick)
{
    // The title the script writes says that none of the twenty window.open calls succeeded.
    auto window = OpenOn("/flood", "geoeffnet 0");
    EXPECT_EQ(ForumWindows().size(), 1u);
    EXPECT_EQ(window->Title(), "geoeffnet 0");
}

TEST_F(ForumFensterTest, FailedLoadShowsTheErrorInABoxAndOneLogLine)
{
    auto window = ForumFenster::Get();
    System::DebugLogCapture log;
    // A port that refuses connections.
    const RefusingPort refusing;
    window->web().LoadURL(refusing.Url());
    ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "Fehler -102: Es konnte keine Verbindung zum Server hergestellt werden.");
    const auto lines = log.Lines();
    // The box text is logged once, and no other line starts with Fehler.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), boxes_[0]), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Fehler"); }),
              1);
    // A failed load does not close the window.
    EXPECT_TRUE(window->IsOpen());
}

// After a failed load the window shows the message in place of the page, under its own title and
// without the bar, however long the engine takes with its own error page.
TEST_F(ForumFensterTest, FailedLoadShowsItsMessageInPlaceOfThePageUnderTheWindowsOwnTitle)
{
    // A 404 with an empty body, so the server has no page to show.
    server_.AddPage("/leer", "", "404 Not Found");
    const RefusingPort refusing;
    const struct {
        const char* name;
        std::string url;
        const char* box;
    } cases[] = {
        {"refused connection", refusing.Url(),
         "Fehler -102: Es konnte keine Verbindung zum Server hergestellt werden."},
        {"404 without a page", server_.Url("/leer"), "Fehler 404: Die Seite wurde auf dem Server nicht gefunden."},
        {"unsafe port", "http://127.0.0.1:25/",
         "Fehler -312: Der Zugriff auf diesen Port ist aus Sicherheitsgründen gesperrt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = OpenOn("/links", "Erste Seite");
        // While a page is shown, the viewer has no message text.
        EXPECT_EQ(window->web().ShownText(), "");
        // Cleared so that only this case's load counts.
        boxes_.clear();
        window->web().LoadURL(c.url);
        ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }));
        EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
        // Waits 300 ms, so late reports about the engine's error page would have taken effect by
        // now.
        QTest::qWait(300); // what the engine still reports of its error page changes nothing
        EXPECT_EQ(window->Title(), "Problem melden");
        EXPECT_FALSE(window->bar().Visible());
        // Cuts the code out of the box text: for "Fehler -102: Es ..." the colon is at 11, so
        // substr(7, 4) gives "-102", and the viewer's text must be the part after the colon and
        // space.
        EXPECT_EQ("Fehler " + std::string(c.box).substr(7, std::string(c.box).find(':') - 7) + ": " +
                      window->web().ShownText(),
                  c.box);
        // The viewer's message label is shown within the window.
        EXPECT_TRUE(window->web().Widget()->findChild<QLabel*>()->isVisibleTo(window->Widget()));
    }
    const std::filesystem::path folder = TestPaths::Screenshots();
    std::filesystem::create_directories(folder);
    // A screenshot of the window the accessor returns after the last case, saved to the screenshot
    // folder.
    EXPECT_TRUE(ForumFenster::Get()->Widget()->grab().save(
        QString::fromStdString((folder / "forum-window-error.png").string())));
}

// A load that interrupts a slow one begins as every load does, with its own address.
TEST_F(ForumFensterTest, LoadThatInterruptsAnotherBeginsWithItsOwnAddress)
{
    // The server holds back its answer to /slow until Release.
    server_.AddSlowPage("/slow", "<title>Langsam</title>");
    auto window = OpenOn("/links", "Erste Seite");
    HTMLViewer& web = window->web();
    std::vector<std::pair<bool, int>> atBegin;
    web.DocumentBegin = [original = web.DocumentBegin, &atBegin, w = window.get()](HTMLViewer& v,
                                                                                   const std::string& url) {
        original(v, url);
        atBegin.emplace_back(w->bar().Visible(), w->bar().Value());
    };
    System::DebugLogCapture log;
    const std::string slow = server_.Url("/slow"), second = server_.Url("/second");
    web.LoadURL(slow);
    // The server holding the request and the begin being logged together mean the slow load is
    // under way.
    ASSERT_TRUE(WaitFor([&] { return server_.Holding() && log.Contains("ForumFenster.web.DocumentBegin: " + slow); }));
    // A value other than 0, so the second begin's reset can be seen.
    window->bar().SetValue(40);
    web.LoadURL(second);
    ASSERT_TRUE(WaitFor([&] { return Loaded(*window, "Zweite Seite"); })) << window->Title();
    // The held answer is released only after the second page is shown; the short wait lets any
    // late event of the slow load arrive.
    server_.Release();
    QTest::qWait(200);

    const auto lines = log.Lines();
    // Every progress line after the second load's begin must name the second address.
    const auto begin = std::find(lines.begin(), lines.end(), "ForumFenster.web.DocumentBegin: " + second);
    ASSERT_NE(begin, lines.end());
    ASSERT_EQ(atBegin.size(), 2u);
    // The second begin sees the bar shown and reset from 40 to 0.
    EXPECT_EQ(atBegin[1], std::make_pair(true, 0));
    for (auto line = begin; line != lines.end(); ++line) {
        if (line->starts_with("ForumFenster.web.DocumentProgressChanged: ")) {
            EXPECT_EQ(*line, "ForumFenster.web.DocumentProgressChanged: " + second);
        }
    }
    // The interrupted load never completes.
    EXPECT_FALSE(log.Contains("ForumFenster.web.DocumentComplete: " + slow));
    EXPECT_EQ(window->Title(), "Zweite Seite");
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

TEST_F(ForumFensterTest, RedirectedLoadCompletesAsOneDocument)
{
    server_.AddRedirect("/umleitung", "/second");
    auto window = ForumFenster::Get();
    System::DebugLogCapture log;
    window->web().LoadURL(server_.Url("/umleitung"));
    ASSERT_TRUE(WaitFor([&] { return Loaded(*window, "Zweite Seite"); })) << window->Title();
    // Completion names the address the redirect led to.
    EXPECT_TRUE(log.Contains("ForumFenster.web.DocumentComplete: " + server_.Url("/second")));
    const auto lines = log.Lines();
    // A redirect makes one document, so there is one begin.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("ForumFenster.web.DocumentBegin: "); }),
              1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ForumFensterTest, UntrustedCertificateIsRefusedAndReportedAsNotSecure)
{
    // An HTTPS loopback server whose certificate the engine refuses.
    LoopbackServer https(LoopbackServer::Scheme::Https);
    https.AddPage("/", "<title>Unsicher</title>");
    auto window = ForumFenster::Get();
    System::DebugLogCapture log;
    window->web().LoadURL(https.Url("/"));
    ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Fehler -202: Das Zertifikat dieses Servers ist ungültig. Die "
                                               "Verbindung wurde aus Sicherheitsgründen nicht aufgebaut."});
    EXPECT_TRUE(log.Contains("ForumFenster.web.SecurityChanged: False"));
    EXPECT_FALSE(log.Contains("DocumentComplete"));
    // The page's title never reaches the window.
    EXPECT_NE(window->Title(), "Unsicher");
}

TEST_F(ForumFensterTest, ServersErrorPageIsShownLikeAnyOtherPage)
{
    auto window = ForumFenster::Get();
    System::DebugLogCapture log;
    // A path the server has no page registered for.
    const std::string url = server_.Url("/nirgends");
    window->web().LoadURL(url);
    EXPECT_TRUE(WaitFor([&] { return log.Contains("ForumFenster.web.DocumentComplete: " + url); }));
    // The bar has ended, and there is no box because a page was shown.
    EXPECT_FALSE(window->bar().Visible());
    EXPECT_TRUE(boxes_.empty());
}

// A load that ends without a page to show (a file the server sends as an attachment, an answer
// without content, a redirect to a scheme the engine hands elsewhere, which is only asked about)
// leaves the page that was shown, which is then the complete document.
TEST_F(ForumFensterTest, LoadWithNothingToShowKeepsThePageAndEndsTheBar)
{
    // Sent as an attachment, so there is nothing to display.
    server_.AddPage("/anhang", "PK", "200 OK", "Content-Disposition: attachment; filename=anhang.zip\r\n");
    server_.AddPage("/leer", "", "204 No Content");
    // A redirect to a scheme the engine hands elsewhere.
    server_.AddRedirect("/ftp", "ftp://127.0.0.1/anhang.zip");
    for (const char* path : {"/anhang", "/leer", "/ftp"}) {
        SCOPED_TRACE(path);
        auto window = OpenOn("/links", "Erste Seite");
        System::DebugLogCapture log;
        window->web().LoadURL(server_.Url(path));
        ASSERT_TRUE(WaitFor([&] { return log.Contains("ForumFenster.web.DocumentBegin: " + server_.Url(path)); }));
        EXPECT_TRUE(WaitFor([&] { return !window->bar().Visible(); }));
        EXPECT_EQ(window->Title(), "Erste Seite");
        EXPECT_EQ(ViewOf(window->web()).url().path().toStdString(), "/links");
        // The kept page, /links, is logged as the complete document.
        EXPECT_TRUE(log.Contains("ForumFenster.web.DocumentComplete: " + server_.Url("/links")));
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        // Closed before the next case.
        window->Close();
    }
    // Only the ftp redirect asks a question, and that question names its address.
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].Message.find("ftp://127.0.0.1/anhang.zip"), std::string::npos) << questions_[0].Message;
}

// After a failed load the window says what failed in place of the engine's page; a load with nothing
// to show leaves it so.
TEST_F(ForumFensterTest, LoadWithNothingToShowAfterAFailureKeepsTheMessage)
{
    server_.AddPage("/anhang", "PK", "200 OK", "Content-Disposition: attachment; filename=anhang.zip\r\n");
    auto window = OpenOn("/links", "Erste Seite");
    const RefusingPort refusing;
    window->web().LoadURL(refusing.Url());
    ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }));
    const std::string message = window->web().ShownText();
    ASSERT_NE(message, "");
    System::DebugLogCapture log;
    window->web().LoadURL(server_.Url("/anhang"));
    // What completes is the refused address, whose message is still shown.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("ForumFenster.web.DocumentComplete: " + refusing.Url()); }));
    EXPECT_FALSE(window->bar().Visible());
    EXPECT_EQ(window->web().ShownText(), message);
    EXPECT_EQ(window->Title(), "Problem melden");
    // Still only the single box from the refused load.
    EXPECT_EQ(boxes_.size(), 1u);
}

// A page that stops its own load (window.stop()) is what the window then shows, under its title.
TEST_F(ForumFensterTest, PageThatStopsItsOwnLoadEndsTheBarUnderItsTitle)
{
    // An image the server holds back, so the load is still running when the script stops it.
    server_.AddSlowPage("/bild", "");
    server_.AddPage("/halt", "<title>Angehalten</title><img src='/bild'><script>window.stop()</script>");
    OpenOn("/halt", "Angehalten");
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A reload the page asks for is a load like any other: when it fails, the window says why in place of
// the engine's own error page.
TEST_F(ForumFensterTest, ReloadThePageAsksForFailsLikeAnyOtherLoad)
{
    server_.AddPage("/neu", "<title>Neu laden</title>");
    auto window = OpenOn("/neu", "Neu laden");
    // The same path now answers 404, so the reload fails.
    server_.AddPage("/neu", "", "404 Not Found");
    // The timeout lets the evaluation return its 1 before the reload starts.
    Evaluate(window->web(), "setTimeout(() => location.reload(), 0); 1");
    ASSERT_TRUE(WaitFor([&] { return !boxes_.empty(); }));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Fehler 404: Die Seite wurde auf dem Server nicht gefunden."});
    EXPECT_EQ(window->web().ShownText(), "Die Seite wurde auf dem Server nicht gefunden.");
    EXPECT_EQ(window->Title(), "Problem melden");
    EXPECT_FALSE(window->bar().Visible());
}

TEST_F(ForumFensterTest, EditMenuItemsActOnTheViewer)
{
    auto window = OpenOn("/edit", "Text");
    HTMLViewer& web = window->web();
    // The commands act where the page has its focus: in the text field.
    window->Show();
    ViewOf(web).setFocus();
    ASSERT_TRUE(WaitFor([&] {
        // Focus is set again on each poll until the document has focus and the text area is the
        // active element.
        return Evaluate(web,
                        "document.getElementById('t').focus(); document.hasFocus() && document.activeElement.id") ==
               "t";
    }));
    const auto value = [&] { return Evaluate(web, "document.getElementById('t').value"); };
    const auto selection = [&] {
        return Evaluate(web,
                        "var t = document.getElementById('t'); t.value.substring(t.selectionStart, t.selectionEnd)");
    };
    // Cleared so the copy check cannot pass on older clipboard text.
    QGuiApplication::clipboard()->clear();

    window->ChooseMenuItem("EditSelectAll");
    EXPECT_TRUE(WaitFor([&] { return selection() == "Hallo Welt"; })) << selection();
    window->ChooseMenuItem("EditCopy");
    EXPECT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == "Hallo Welt"; }));
    window->ChooseMenuItem("EditCut");
    EXPECT_TRUE(WaitFor([&] { return value().empty(); })) << value();
    window->ChooseMenuItem("EditPaste");
    // Two pastes give the text twice.
    window->ChooseMenuItem("EditPaste");
    EXPECT_TRUE(WaitFor([&] { return value() == "Hallo WeltHallo Welt"; })) << value();
    window->ChooseMenuItem("EditSelectAll");
    // EditClear after select all removes the text without going through the clipboard.
    window->ChooseMenuItem("EditClear");
    EXPECT_TRUE(WaitFor([&] { return value().empty(); })) << value();
}

TEST_F(ForumFensterTest, FileCloseClosesOnlyThisWindow)
{
    auto first = ForumFenster::Get();
    // A second window besides the one the accessor gives.
    auto other = Window::New<ForumFenster>();
    other->ChooseMenuItem("FileClose");
    EXPECT_FALSE(other->IsOpen());
    EXPECT_TRUE(first->IsOpen());
    // Only the first window is left.
    EXPECT_EQ(ForumWindows(), std::vector{first});
}

TEST_F(ForumFensterTest, ScreenshotOfALoadedPage)
{
    auto window = OpenOn("/links", "Erste Seite");
    // A status text, so the screenshot shows the status line.
    window->web_StatusChanged("Bereit");
    const std::filesystem::path folder = TestPaths::Screenshots();
    std::filesystem::create_directories(folder);
    // The engine paints its frame a moment after the load completes.
    QImage shot;
    // The link's point in the viewer, mapped into the window's coordinates because the window is
    // what is grabbed.
    const QPoint linkPoint = window->web().Widget()->mapTo(window->Widget(), QPoint(100, 100));
    EXPECT_TRUE(WaitFor([&] {
        shot = window->Widget()->grab().toImage();
        // The link's CSS background #ccd is the colour 0xccccdd.
        return shot.pixelColor(linkPoint) == QColor(0xcc, 0xcc, 0xdd);
    })) << "the link's background is painted";
    // 300 lower is y = 400 in the viewer, below the link, on the white page.
    EXPECT_EQ(shot.pixelColor(linkPoint + QPoint(0, 300)), QColor(Qt::white));
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "forum-window.png").string())));
}

TEST(LoadErrorText, CommonNetworkErrorsInTheUsersWordsOthersAsTheEngineSaysThem)
{
    // Engine codes known to the table and HTTP 404 get their own text; -200 and -299 both give the
    // certificate text while -199 does not; other HTTP statuses such as 503 name their number;
    // anything else shows the engine's text unchanged.
    const struct {
        std::int32_t number;
        const char* engine;
        const char* shown;
    } cases[] = {
        {-105, "net::ERR_NAME_NOT_RESOLVED", "Es wurde kein Server mit dem angegebenen Hostnamen gefunden."},
        {-106, "net::ERR_INTERNET_DISCONNECTED", "Offenbar besteht keine Verbindung zum Internet."},
        {-118, "net::ERR_CONNECTION_TIMED_OUT", "Zeitüberschreitung bei der Anforderung."},
        {-200, "net::ERR_CERT_COMMON_NAME_INVALID",
         "Das Zertifikat dieses Servers ist ungültig. Die Verbindung wurde aus Sicherheitsgründen nicht aufgebaut."},
        {-312, "net::ERR_UNSAFE_PORT", "Der Zugriff auf diesen Port ist aus Sicherheitsgründen gesperrt."},
        {-324, "net::ERR_EMPTY_RESPONSE", "Der Server hat keine Daten gesendet."},
        {-303, "net::ERR_INVALID_REDIRECT", "Die Antwort des Servers ist ungültig."},
        {-311, "net::ERR_UNSAFE_REDIRECT", "Diese Art von Adresse wird nicht unterstützt."},
        {-321, "net::ERR_INVALID_CHUNKED_ENCODING", "Die Antwort des Servers ist ungültig."},
        {-354, "net::ERR_CONTENT_LENGTH_MISMATCH", "Die Netzwerkverbindung wurde unterbrochen."},
        {-370, "net::ERR_INVALID_HTTP_RESPONSE", "Die Antwort des Servers ist ungültig."},
        {404, "", "Die Seite wurde auf dem Server nicht gefunden."},
        {503, "", "Der Server hat die Anforderung mit dem Status 503 beantwortet."},
        {-3, "net::ERR_ABORTED", "net::ERR_ABORTED"},
        {-299, "net::ERR_CERT_END",
         "Das Zertifikat dieses Servers ist ungültig. Die Verbindung wurde aus Sicherheitsgründen nicht aufgebaut."},
        {-199, "net::ERR_199", "net::ERR_199"},
        {600, "net::ERR_600", "net::ERR_600"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadErrorText(c.number, c.engine), c.shown) << c.number;
}
