// Both scanners opened from the main window's buttons on a small Mac tree.
#include "ScannerFixture.h"

#include "checks/MainWindow.h"
#include "help/InfoWindow.h"
#include "scanners/Programme.h"
#include "scanners/SystemExtensionsWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <vector>

using namespace MachO;

namespace {

// One thin kPPC executable slice, shared by bundles whose only code is PPC.
const std::string kPPCCode = Thin({kPPC, kSubAll, kExecute});
// Two Intel slices and no kPPC slice, so the PPC scan must leave this bundle out.
const std::string kIntelCode = Universal({{kI386, kSubI386, kExecute}, {kX86_64, kSubI386, kExecute}});

class ScannerRunTest : public ScannerFixture {
protected:
    // Builds both scanners' inputs under the profile root. In the first test the PPC scan expects
    // four entries: the thin kPPC app, the typed non-code file, the kPPC+kX86_64 app and the
    // kPPC+kPPC64 app. The two bundles that carry a kI386 slice are expected to be absent.
    void MakeTree()
    {
        const fs::path apps = Mac("/Applications");
        Bundle(apps / "AppleWorks 6.app", "AppleWorks", kPPCCode);
        Bundle(apps / "Photoshop CS2.app", "Photoshop",
               Universal({{kPPC, kSubPPC7400, kExecute}, {kPPC64, kSubAll, kExecute}}));
        Bundle(apps / "Safari.app", "Safari", kIntelCode);
        Bundle(apps / "Tool Universal.app", "Tool",
               Universal({{kPPC, kSubAll, kExecute}, {kI386, kSubI386, kExecute}}));
        Bundle(apps / "Utilities" / "Old Game.app", "Game",
               Universal({{kPPC, kSubAll, kExecute}, {kX86_64, kSubI386, kExecute}}));
        // Holds no Mach-O at all. Its Mac type alone, set below, makes the PPC scan list it.
        Write(apps / "Classic Tool", "not even code");
        ASSERT_TRUE(SetMacType(apps / "Classic Tool", "APPL"));

        const fs::path library = Mac("/Library/Extensions");
        // Expected as the first row: the walk queues entries in name order, and the scan checks
        // the last queued one first.
        Bundle(library / "OldDriver.kext", "OldDriver", Thin({kI386, kSubI386, kObject}), "com.example.olddriver");
        // A kX86_64 kext bundle is expected to leave no row.
        Bundle(library / "Modern.kext", "Modern", Thin({kX86_64, kSubI386, kKextBundle}), "com.example.modern");
        Bundle(library / "Audio.bundle", "Audio", Universal({{kPPC, kSubAll, kBundle}, {kI386, kSubI386, kBundle}}),
               "com.example.audio");
        // Has no identifier and only a kPPC slice. Its row has an empty identifier cell and an
        // empty platform cell.
        Bundle(library / "NoID.kext", "NoID", Thin({kPPC, kSubAll, kBundle}));
        const fs::path system = Mac("/System/Library/Extensions");
        // The identifier's prefix is capitalised differently, and this extension is still expected
        // to be absent from the list.
        Bundle(system / "AppleThing.kext", "AppleThing", Thin({kI386, kSubI386, kObject}), "com.Apple.thing");
        // Reached through its parent's Plugins folder. Its location column shows that folder
        // rather than the extensions folder.
        Bundle(system / "Family.kext" / "Plugins" / "Child.kext", "Child", Thin({kI386, kSubI386, kObject}),
               "com.example.child");
        // A kext with this name is skipped by the walk, even though its code is i386 like its
        // neighbours.
        Bundle(system / "System.kext", "System", Thin({kI386, kSubI386, kObject}), "com.example.system");
    }
};

TEST_F(ScannerRunTest, BothButtonsListWhatWillNotRunUnderSierra)
{
    MakeTree();
    // SetUp installed an empty profile. The scans run against this one, with the tree already
    // written.
    UseMachine(SupportedMac(), root_);
    auto main = MainWindow::Get();

    main->PPCButton().Push();
    auto programme = Window::Find<Programme>();
    ASSERT_TRUE(programme);
    // The programme scan is waited on for both an idle timer and the full count of four rows.
    ASSERT_TRUE(
        WaitFor([&] { return programme->Timer1().Mode() == Timer::kModeOff && programme->List().ListCount() == 4; }));
    std::vector<std::string> names = Column(programme->List(), 1);
    // Sorted because only the set of programme rows is checked, not their order. The extension
    // rows below are compared in their own order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AppleWorks 6", "Classic Tool", "Old Game", "Photoshop CS2"}));
    // Once rows are found, the label that reports an empty result stays hidden.
    EXPECT_FALSE(programme->InfoLabel().Visible());
    SaveScreenshot(*programme, "programme");

    main->ExtensionsButton().Push();
    auto extensions = Window::Find<SystemExtensionsWindow>();
    ASSERT_TRUE(extensions);
    ASSERT_TRUE(WaitFor([&] { return extensions->Timer1().Mode() == Timer::kModeOff; }));
    const ListBox& list = extensions->List();
    // The order follows the reverse of the queue. The queue holds the system extensions first,
    // then /Library/Extensions, each in name order; the skipped items drop out of it.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"OldDriver.kext", "NoID.kext", "Audio.bundle", "Child.kext"}));
    // The platform cell joins the names of the slices, separated by a comma. The kPPC-only kext
    // gets an empty cell.
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Intel 32bit", "", "PPC 32bit, Intel 32bit", "Intel 32bit"}));
    EXPECT_EQ(Column(list, 3),
              (std::vector<std::string>{"/Library/Extensions", "/Library/Extensions", "/Library/Extensions",
                                        "/System/Library/Extensions/Family.kext/Plugins"}));
    // An empty string marks a missing identifier.
    EXPECT_EQ(Column(list, 4),
              (std::vector<std::string>{"com.example.olddriver", "", "com.example.audio", "com.example.child"}));
    SaveScreenshot(*extensions, "systemextensions");

    // A second click brings the open windows forward instead of making new ones.
    main->PPCButton().Push();
    main->ExtensionsButton().Push();
    EXPECT_EQ(Window::Find<Programme>(), programme);
    EXPECT_EQ(Window::Find<SystemExtensionsWindow>(), extensions);
}

// A disk without /Applications and without extensions: the live query's first pass, though it finds
// nothing, ends the PowerPC scan as the empty walks end the other.
TEST_F(ScannerRunTest, BothScansEndOnABareDisk)
{
    // The root has content, but there is no /Applications folder and no extensions folder for
    // either scan to find.
    Write(Mac("/Users/anna/Notes.txt"), "no application anywhere");
    UseMachine(SupportedMac(), root_);
    auto main = MainWindow::Get();
    main->PPCButton().Push();
    main->ExtensionsButton().Push();
    const struct {
        const char* name;
        ScannerWindow* window;
        // The timer is reached through the concrete window type, so each case finds its window
        // again.
        std::function<Timer&()> timer;
    } cases[] = {
        {"programme", Window::Find<Programme>().get(), []() -> Timer& { return Window::Find<Programme>()->Timer1(); }},
        {"extensions", Window::Find<SystemExtensionsWindow>().get(),
         []() -> Timer& { return Window::Find<SystemExtensionsWindow>()->Timer1(); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.window) << c.name;
        // Both scans must end by showing the empty-result label. The limit here is larger than
        // WaitFor's default.
        EXPECT_TRUE(WaitFor([&] { return c.window->InfoLabel().Visible(); }, 10000)) << c.name;
        // An ended scan hides its progress bar, stops its timer and lists no rows.
        EXPECT_FALSE(c.window->bar().Visible()) << c.name;
        EXPECT_EQ(c.timer().Mode(), Timer::kModeOff) << c.name;
        EXPECT_EQ(c.window->List().ListCount(), 0) << c.name;
        SaveScreenshot(*c.window, std::string(c.name) + "-bare");
    }
}

} // namespace

namespace {

TEST_F(ScannerRunTest, TheCloseMenuItemClosesOnlyTheScannerWindowItIsChosenIn)
{
    auto main = MainWindow::Get();
    // Get opens each scanner window without the main window's buttons.
    const std::vector<std::shared_ptr<ScannerWindow>> windows{Programme::Get(), SystemExtensionsWindow::Get()};
    for (const auto& window : windows) {
        // The item is chosen in one scanner window. That window alone must close, while the main
        // window stays open.
        window->ChooseMenuItem("FileClose");
        EXPECT_FALSE(window->IsOpen()) << window->Title();
        EXPECT_TRUE(main->IsOpen()) << window->Title();
    }
}

// The help topic must open on the mouse release, not on the press.
TEST_F(ScannerRunTest, EachHelpAreaOpensItsTopicOnRelease)
{
    const struct {
        std::function<Canvas&()> area;
        const char* headline;
    } cases[] = {
        {[]() -> Canvas& { return Programme::Get()->hRAM(); }, "PPC-Programme suchen"},
        {[]() -> Canvas& { return SystemExtensionsWindow::Get()->hKEXT(); }, "Extensions suchen"},
    };
    for (const auto& c : cases) {
        // The accessible name is the fixed prefix followed by the headline the help window later
        // shows.
        EXPECT_EQ(c.area().AccessibleName(), std::string("Hilfe: ") + c.headline);
        QWidget* area = c.area().Widget();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, 5));
        // After only a press, no help window may be visible.
        EXPECT_FALSE(Window::Find<InfoWindow>() && Window::Find<InfoWindow>()->Visible()) << c.headline;
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(5, 5));
        auto help = Window::Find<InfoWindow>();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->Headline().Text(), c.headline);
        EXPECT_TRUE(help->Visible());
        help->Close();
        // Lets the close take effect before the next case presses and looks for a help window.
        QCoreApplication::processEvents();
    }
}

// Without a mouse: Tab goes from the list on through the help area to the banner (Im Finder zeigen is
// passed by while no row is selected), and Space on the help area opens its topic.
TEST_F(ScannerRunTest, TheKeyboardGoesFromTheListToTheHelpAreaAndOpensIt)
{
    const auto programme = Programme::Get();
    const auto extensions = SystemExtensionsWindow::Get();
    const struct {
        std::shared_ptr<ScannerWindow> window;
        // A reference to the window's help area, taken when the table is built.
        Canvas& area;
        const char* headline;
    } windows[] = {{programme, programme->hRAM(), "PPC-Programme suchen"},
                   {extensions, extensions->hKEXT(), "Extensions suchen"}};
    for (const auto& [window, area, headline] : windows) {
        // Activating the window puts keyboard focus on its list.
        QApplication::setActiveWindow(window->Widget());
        // The focus proxy, not the list's outer widget, is what receives focus.
        QWidget* list = window->List().Widget()->focusProxy();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; })) << headline;
        std::vector<QWidget*> reached;
        // Three Tabs go round the whole cycle: help area, banner, then back to the list.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        EXPECT_EQ(reached, (std::vector<QWidget*>{area.Widget(), window->Canvas1().Widget(), list})) << headline;
        // The key is sent straight to the help area.
        QTest::keyClick(area.Widget(), Qt::Key_Space);
        auto help = Window::Find<InfoWindow>();
        ASSERT_TRUE(help) << headline;
        EXPECT_EQ(help->Headline().Text(), headline);
        help->Close();
        // Closes the scanner window so the next case starts from its own active window.
        window->Close();
        QCoreApplication::processEvents();
    }
}

} // namespace
