/*
 * Runs start-up inside the test process against a temporary bundle and fake companions, and reads
 * the debug log to check how the update framework set-up behaves when the framework is missing,
 * loads, raises a Cocoa exception or raises another exception; each of these cases runs under both
 * open orders. Start keeps only the update lines and exception reports, dropping plug-in, main
 * window and machine model lines. The AppTest cases run EarlyStartup alone, without Open, and
 * check the App menu handlers, the single About window and its fixed layout, and that an exception
 * thrown in a control's handler is logged while the event loop keeps running. MenuBar1Test checks
 * the menu bar's items.
 */
#include "AppTestSupport.h"
#include "FakeCompanions.h"

#include "core/AboutWindow.h"
#include "shell/App.h"
#include "core/BundlePictures.h"
#include "core/MenuBar1.h"
#include "shell/Startup.h"
#include "checks/MainWindow.h"

#include "log/DebugLog.h"
#include "ui/Canvas.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using FakeCompanions::Updater;
using Lines = std::vector<std::string>;

// Picture accessors of the bundle; NilParentFolderIsLogged calls each one so its picture is cached
// before the executable path is moved out of the bundle.
constexpr PictureRef (*kBundlePictures[])() = {AirdropIcon,
                                               anrufe_icon,
                                               handoff_icon,
                                               hotspot_icon,
                                               icloud_drive_icon,
                                               metal,
                                               sms_icon,
                                               Anzeigebalken_gelb,
                                               Anzeigebalken_grun,
                                               Anzeigebalken_rot,
                                               button_fragezeichen,
                                               SchriftQVRG,
                                               SchriftQVRK,
                                               applePay,
                                               Siri,
                                               AutoUnlockIcon,
                                               sierra_header_grafik_1280x116_v1};

// The parameter is the order Startup::Open uses for the window and the application, so every
// TEST_P runs once per order; the toolkit is started once for the whole suite.
class StartupTest : public ::testing::TestWithParam<Startup::OpenOrder> {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void SetUp() override
    {
        // Each case gets a fresh temporary bundle, and TearDown releases it only after the windows
        // are closed and start-up is finalised.
        bundle_ = std::make_unique<TempBundle>();
        bundle_->CopyBuiltResources(); // the main window's lettering needs its picture
        FakeCompanions::Install();
        FakeCompanions::AnswerReports();
        // Cleared so that each case sees only the updater calls of its own run.
        FakeCompanions::gUpdaterCalls.clear();
        // Message boxes are recorded in messages_ instead of being shown; the handler captures
        // this, so TearDown removes it before the fixture goes away.
        SetMsgBoxHandler([this](const std::string& message) { messages_.push_back(message); });
    }
    void TearDown() override
    {
        // Windows are closed before Finalise, and the App registration is cleared afterwards, so
        // the next case starts with no application registered.
        CloseAllWindows();
        Startup::Finalise();
        Application::Register(nullptr);
        SetMsgBoxHandler(nullptr);
        bundle_.reset();
    }

    // Starts the app as the framework does and returns its start-up lines.
    Lines Start(Updater updater)
    {
        // Must be set before EarlyStartup and Open run, because the set-up asks the fake for the
        // updater during Open.
        FakeCompanions::gUpdater = updater;
        // The capture is created before EarlyStartup so that the lines of both start-up steps are
        // recorded.
        System::DebugLogCapture log;
        Startup::EarlyStartup();
        Startup::Open(GetParam());
        Lines lines;
        // The main window's test markers have tests of their own.
        for (const std::string& line : log.Lines())
            if (line.rfind("Plug-in entry", 0) != 0 && line.rfind("MainWindow.", 0) != 0 &&
                line.rfind("Mac Modell: ", 0) != 0)
                lines.push_back(line);
        return lines;
    }

    std::unique_ptr<TempBundle> bundle_;
    Lines messages_;
};

TEST_P(StartupTest, NoUpdateFrameworkLeavesTheUpdateItemWithoutEffect)
{
    // Without a framework, InitUpdate logs only steps 1 and 5 around the failure line; the About
    // Update item is still handled, and the fake records only the attempt to load.
    EXPECT_EQ(Start(Updater::Missing),
              (Lines{"App.InitUpdate 1", "Failed to load Sparkle framework", "App.InitUpdate 5"}));
    EXPECT_FALSE(App::Instance().HasUpdater());
    EXPECT_NE(Window::Find<MainWindow>(), nullptr); // the first window
    EXPECT_TRUE(App::Instance().HandleMenuCommand("AboutUpdate"));
    EXPECT_EQ(FakeCompanions::gUpdaterCalls, (Lines{"LoadFramework"}));
}

TEST_P(StartupTest, UpdateFrameworkPresentStartsTheBackgroundCheck)
{
    // All five steps run; the menu command adds a "check" call after the "background check" that
    // was started during start-up.
    EXPECT_EQ(Start(Updater::Loads), (Lines{"App.InitUpdate 1", "App.InitUpdate 2", "App.InitUpdate 3",
                                            "App.InitUpdate 4", "App.InitUpdate 5"}));
    EXPECT_TRUE(App::Instance().HasUpdater());
    EXPECT_TRUE(App::Instance().HandleMenuCommand("AboutUpdate"));
    EXPECT_EQ(FakeCompanions::gUpdaterCalls, (Lines{"LoadFramework", "background check", "check"}));
}

TEST_P(StartupTest, CocoaExceptionIsShownAndEndsTheSetUp)
{
    // The Cocoa exception stops the log after step 1, and its text reaches the user unchanged as
    // the single message box.
    EXPECT_EQ(Start(Updater::RaisesCocoaException), (Lines{"App.InitUpdate 1"}));
    EXPECT_EQ(messages_, (Lines{"Cocoa says no"}));
    EXPECT_FALSE(App::Instance().HasUpdater());
}

TEST_P(StartupTest, NilParentFolderIsLogged)
{
    // The main window's pictures come from the cache, loaded while the bundle was still known.
    for (PictureRef (*accessor)() : kBundlePictures) accessor();
    // With the folder "/" there is no parent folder, so only the NilObjectException line remains
    // and the updater is never asked to load.
    Application::SetExecutablePath("/Zelvanto"); // its folder "/" has no parent
    EXPECT_EQ(Start(Updater::Loads), (Lines{"NilObjectException in App.InitUpdate"}));
    EXPECT_TRUE(FakeCompanions::gUpdaterCalls.empty());
}

TEST_P(StartupTest, OtherExceptionsReachUnhandledExceptionAndTheAppGoesOn)
{
    // The reporter logs the exception's class and message, then the report's details.
    Lines lines = Start(Updater::RaisesRuntimeException);
    // Keeps at most the first four lines (marker, step, class, message); a shorter log stays as it
    // is and fails the comparison.
    lines.resize(std::min<std::size_t>(lines.size(), 4));
    EXPECT_EQ(lines, (Lines{"App.InitUpdate 1", "App.UnhandledException", "RuntimeException", "updater broke"}));
    // The exception stopped the set-up before the probe was created, so sh stays null.
    EXPECT_EQ(App::Instance().sh, nullptr) << "the probe is not started";
    // A quit with code 7, queued 20 ms later, shows that the event loop still runs after the
    // exception and returns the quit code.
    QTimer::singleShot(20, [] { Application::Quit(7); });
    EXPECT_EQ(Application::RunEventLoop(), 7);
}

INSTANTIATE_TEST_SUITE_P(BothOpenOrders, StartupTest,
                         ::testing::Values(Startup::OpenOrder::WindowFirst, Startup::OpenOrder::ApplicationFirst),
                         [](const auto& info) {
                             // Names the instances with a readable suffix for each order instead
                             // of an index.
                             return info.param == Startup::OpenOrder::WindowFirst ? "WindowFirst" : "ApplicationFirst";
                         });

// EarlyStartup runs but Open is never called, with no updater, so these cases have no main window
// and no update set-up.
class AppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void SetUp() override
    {
        FakeCompanions::Install();
        FakeCompanions::AnswerReports();
        FakeCompanions::gUpdater = Updater::Missing;
        Startup::EarlyStartup();
    }
    void TearDown() override
    {
        CloseAllWindows();
        Startup::Finalise();
        Application::Register(nullptr);
    }
    // Looks the action up by its object name inside the window's widget; the result is null when
    // there is no such action.
    static QAction* MenuAction(Window& w, const char* name) { return w.Widget()->findChild<QAction*>(name); }
    // Counts the open windows whose dynamic type is AboutWindow.
    static long AboutWindows()
    {
        const auto windows = Window::OpenWindows();
        return std::count_if(windows.begin(), windows.end(),
                             [](const auto& w) { return std::dynamic_pointer_cast<AboutWindow>(w) != nullptr; });
    }
};

TEST_F(AppTest, MenuHandlersReportHandled)
{
    App& app = App::Instance();
    EXPECT_TRUE(app.AppleAbout_Action());
    // AboutUpdate returns true even though no updater exists, and the menu command names give the
    // same result.
    EXPECT_TRUE(app.AboutUpdate_Action()); // no updater: nothing done, still handled
    EXPECT_TRUE(app.HandleMenuCommand("AppleAbout"));
    EXPECT_TRUE(app.HandleMenuCommand("AboutUpdate"));
}

TEST_F(AppTest, AboutItemTwiceShowsOneWindowAndAClosedOneIsMadeAnew)
{
    AboutWindow::Get();
    auto first = Window::Find<AboutWindow>();
    ASSERT_NE(first, nullptr);
    QAction* about = MenuAction(*first, "AppleAbout");
    ASSERT_NE(about, nullptr); // the window shows the application's menu bar
    EXPECT_EQ(about->text().remove(QLatin1Char('&')), "Über Zelvanto..."); // as shown, its key letter underlined
    // Two triggers while the window is open still leave one window, which is the same object as
    // before.
    about->trigger();
    about->trigger();
    EXPECT_EQ(AboutWindows(), 1);
    EXPECT_EQ(Window::Find<AboutWindow>(), first);

    // After Close no About window is counted, so the next command makes a new window that is
    // visible and distinct from the first.
    first->Close();
    EXPECT_EQ(AboutWindows(), 0);
    App::Instance().HandleMenuCommand("AppleAbout");
    auto second = Window::Find<AboutWindow>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->Visible());
}

TEST_F(AppTest, AboutWindowIsFixedInSizeAndItsTextReadOnly)
{
    auto about = AboutWindow::Get();
    EXPECT_EQ(about->Title(), "Über Zelvanto");
    EXPECT_EQ(about->Width(), 500);
    EXPECT_EQ(about->Height(), 470);
    EXPECT_FALSE(about->Resizeable());
    EXPECT_EQ(about->Widget()->minimumSize(), about->Widget()->maximumSize());
    EXPECT_EQ(about->Content()->size(), QSize(500, 470));
    EXPECT_TRUE(about->TextArea1()->ReadOnly());
    // 460 = 500 − 2 × 20 and 436 = 470 − 14 − 20, so the text area leaves a 20-pixel margin on the
    // left, right and bottom, and 14 at the top.
    EXPECT_EQ(about->TextArea1()->Widget()->geometry(), QRect(20, 14, 460, 436));
}

TEST_F(AppTest, ExceptionInAControlHandlerIsLoggedAndTheAppKeepsRunning)
{
    auto about = AboutWindow::Get();
    // The canvas throws from MouseDown, and the click at (5, 5) falls inside its 20 × 20 bounds.
    auto* area = about->Add<Canvas>("thrower");
    area->SetBounds(0, 0, 20, 20);
    area->MouseDown = [](Canvas&, int, int) -> bool { throw OutOfBoundsException("index 3"); };
    System::DebugLogCapture log;
    QTest::mouseClick(area->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    Lines lines = log.Lines();
    // Compares only the marker, the exception class and its message.
    lines.resize(std::min<std::size_t>(lines.size(), 3));
    EXPECT_EQ(lines, (Lines{"App.UnhandledException", "OutOfBoundsException", "index 3"}));
    QTimer::singleShot(20, [] { Application::Quit(7); });
    EXPECT_EQ(Application::RunEventLoop(), 7);
}

TEST(MenuBar1Test, ItemsInOrderWithTheirTextsAndShortcuts)
{
    struct Expected {
        const char* menu;
        const char* name;
        const char* text;
        const char* shortcut;
        MenuRole role;
    };
    // The items of each menu must be listed in that menu's order, because the file and edit
    // counters index the two menus separately; "E&xit" shows that Text returns the raw text with
    // its '&'.
    const Expected expected[] = {
        {"FileMenu", "AppleAbout", "Über Zelvanto...", "", MenuRole::Application},
        {"FileMenu", "AboutUpdate", "Nach Aktualisierung suchen...", "", MenuRole::Application},
        {"FileMenu", "FileClose", "Schließen", "Cmd+W", MenuRole::Normal},
        {"FileMenu", "FileQuit", "E&xit", "Cmd+Q", MenuRole::Quit},
        {"BearbeitenMenu", "EditUndo", "Rückgängig", "Cmd+Z", MenuRole::Normal},
        {"BearbeitenMenu", "UntitledSeparator0", "-", "", MenuRole::Normal},
        {"BearbeitenMenu", "EditCut", "Ausschneiden", "Cmd+X", MenuRole::Normal},
        {"BearbeitenMenu", "EditCopy", "Kopieren", "Cmd+C", MenuRole::Normal},
        {"BearbeitenMenu", "EditPaste", "Einfügen", "Cmd+V", MenuRole::Normal},
        {"BearbeitenMenu", "EditClear", "Löschen", "", MenuRole::Normal},
        {"BearbeitenMenu", "UntitledSeparator1", "-", "", MenuRole::Normal},
        {"BearbeitenMenu", "EditSelectAll", "Alles auswählen", "Cmd+A", MenuRole::Normal},
    };
    const auto bar = MenuBar1::Get();
    // Get returns the same bar on each call until Release drops it; after that, Get builds a new
    // one.
    EXPECT_EQ(MenuBar1::Get(), bar);
    ASSERT_EQ(bar->Count(), 2u);
    EXPECT_EQ(bar->Item(0)->Name(), "FileMenu");
    EXPECT_EQ(bar->Item(0)->Text(), "Ablage");
    EXPECT_EQ(bar->Item(1)->Name(), "BearbeitenMenu");
    EXPECT_EQ(bar->Item(1)->Text(), "Bearbeiten");
    std::size_t file = 0, edit = 0;
    for (const Expected& e : expected) {
        const bool inFile = std::string(e.menu) == "FileMenu";
        const auto& item = bar->Item(inFile ? 0 : 1)->Item(inFile ? file++ : edit++);
        EXPECT_EQ(item->Name(), e.name);
        EXPECT_EQ(item->Text(), e.text) << e.name;
        EXPECT_EQ(item->KeyboardShortcut(), e.shortcut) << e.name;
        EXPECT_EQ(item->Role(), e.role) << e.name;
        EXPECT_TRUE(item->AutoEnable()) << e.name;
    }
    // Equal counts show that no menu holds items beyond the ones listed.
    EXPECT_EQ(bar->Item(0)->Count(), file);
    EXPECT_EQ(bar->Item(1)->Count(), edit);
    MenuBar1::Release();
    EXPECT_NE(MenuBar1::Get(), bar);
}

} // namespace
