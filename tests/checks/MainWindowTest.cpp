/*
 * Tests the main window against designed geometry, page visibility, help areas, quitting and
 * screenshots. Each test sets a machine profile with UseMachine before asking MainWindow::Get for
 * the window. Positions are compared in content-area coordinates through InWindow. Pages are
 * checked through TabPanelIndexOf, which gives 0 for a control outside the tab panel and n + 1 for
 * page n. Visibility is checked with Shown, which is stricter than isVisible.
 */
#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "shell/App.h"
#include "log/DebugLog.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Adds two helpers over MainWindowFixture; each takes a Control and works on its Qt widget.
class MainWindowTest : public MainWindowFixture {
protected:
    // Where a control lies in the window's content area.
    static QRect InWindow(const Control& c)
    {
        // mapTo turns the widget's origin into coordinates of the owner's content widget, which Qt
        // requires to be one of the widget's ancestors. The size is taken unchanged, so the result
        // compares directly with the designed rects.
        return QRect(c.Widget()->mapTo(c.Owner().Content(), QPoint(0, 0)), c.Widget()->size());
    }
    // isVisible is true for a widget whose ancestors are all shown, even when none of it can be
    // seen. Requiring a non-empty visible region also rejects a widget that is wholly clipped or
    // covered.
    static bool Shown(const Control& c) { return c.Widget()->isVisible() && !c.Widget()->visibleRegion().isEmpty(); }
};

// Page 0 gives a 640 by 540 content area and page 1 a 716-high one. Switching back must restore
// 540.
TEST_F(MainWindowTest, OpensAt540OnTheFirstTabAndFollowsTheTabs)
{
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    EXPECT_EQ(MainWindow::Get(), window) << "one main window";
    EXPECT_EQ(window->Title(), "Zelvanto");
    EXPECT_FALSE(window->Resizeable());
    EXPECT_EQ(window->MinHeight(), 400);
    EXPECT_TRUE(window->Visible());

    // All bottom-anchored geometry follows the height. At 540 the tab panel is 390 high (540 −
    // 150) and the buttons sit at y 500; at 716 these become 566 and 676.
    const auto expectHeight = [&](int height, int tab) {
        EXPECT_EQ(window->Content()->size(), QSize(640, height));
        EXPECT_EQ(window->TabPanel1().Value(), tab);
        EXPECT_EQ(InWindow(window->TabPanel1()), QRect(20, 98, 600, height - 150));
        EXPECT_EQ(InWindow(window->PPCButton()), QRect(35, height - 40, 187, 20));
        EXPECT_EQ(InWindow(window->ExtensionsButton()), QRect(234, height - 40, 173, 20));
        EXPECT_EQ(InWindow(window->FehlerButton()), QRect(419, height - 40, 187, 20));
        for (const auto& control : window->Controls()) {
            const int onTab = window->TabPanel1().TabPanelIndexOf(*control);
            // TabPanelIndexOf counts pages from 1, so page tab is index tab + 1. Controls outside
            // the panel report 0 and are not checked either way.
            if (onTab == tab + 1) {
                EXPECT_TRUE(Shown(*control)) << control->Name() << control->Index() << " at " << height;
            } else if (onTab != 0) {
                EXPECT_FALSE(control->Widget()->isVisible()) << control->Name();
            }
        }
    };
    expectHeight(540, 0);
    window->TabPanel1().SetValue(1);
    expectHeight(716, 1);
    // QRect::bottom is the last row inside the rect, so adding 1 gives the lower edge. That edge,
    // 654, lies below the 540 height of page 0.
    EXPECT_EQ(InWindow(window->fCloud()).bottom() + 1, 654);
    window->TabPanel1().SetValue(0);
    expectHeight(540, 0);
}

// Every control must be unique by lower-cased name and index, and a sample of controls must sit at
// designed rects and on designed pages.
TEST_F(MainWindowTest, ControlsStandWhereTheyWereDesigned)
{
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    // Controls are found by name and index, whatever the case: no two may share both.
    std::set<std::pair<std::string, int>> seen;
    for (const auto& control : window->Controls()) {
        std::string name = control->Name();
        // The unsigned char parameter keeps tolower defined for bytes above 127. Names are folded
        // because lookups ignore case, as the hHotspot lookup below shows.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(seen.emplace(name, control->Index()).second) << control->Name() << control->Index();
    }
    const struct {
        const char* name;
        int index;
        QRect place;
        int tab;
    } samples[] = {
        {"Canvas1", -1, {0, 0, 640, 58}, 0},        {"Canvas3", -1, {162, 70, 310, 22}, 0},
        {"Canvas2", -1, {29, 136, 582, 19}, 1},     {"iModell", -1, {313, 167, 110, 20}, 1},
        {"oCPU", -1, {440, 200, 133, 18}, 1},       {"hCPU", -1, {597, 202, 13, 13}, 1},
        {"StaticTexts", 27, {39, 135, 150, 20}, 1}, {"StaticTexts", 26, {201, 136, 100, 20}, 1},
        {"oMetal2", -1, {440, 360, 133, 18}, 1},    {"oAnruf", -1, {440, 360, 133, 18}, 2},
        {"HHotspot", -1, {597, 518, 13, 13}, 2},    {"StaticTexts", 17, {105, 514, 307, 20}, 2},
        {"fSiri", -1, {40, 136, 50, 50}, 2},        {"oCloud", -1, {440, 619, 133, 18}, 2},
    };
    // oMetal2 and oAnruf share the rect (440, 360, 133, 18). That is allowed because their
    // TabPanelIndexOf values differ, 1 and 2.
    for (const auto& s : samples) {
        Control* control = ControlNamed(*window, s.name, s.index);
        ASSERT_NE(control, nullptr) << s.name;
        EXPECT_EQ(InWindow(*control), s.place) << s.name << s.index;
        EXPECT_EQ(window->TabPanel1().TabPanelIndexOf(*control), s.tab) << s.name << s.index;
    }
    EXPECT_EQ(ControlNamed(*window, "hHotspot"), &window->HHotspot()) << "names ignore case";
    // Headings lie above the band, which gives their white text a background.
    EXPECT_TRUE(window->StaticTexts(27).Bold());
    EXPECT_EQ(window->StaticTexts(27).TextColor(), Color::FromRGB(0xFFFFFF));
    EXPECT_EQ(window->StaticTexts(0).TextColor(), Color::FromRGB(0x4C4C4C));
    EXPECT_EQ(window->StaticTexts(13).TextColor(), Color::FromRGB(0x000000));
    // Indexes 0, 13 and 27 exist, while 34 and −1 fall outside the array and throw rather than
    // return a control.
    EXPECT_THROW(window->StaticTexts(34), OutOfBoundsException);
    EXPECT_THROW(window->StaticTexts(-1), OutOfBoundsException);
}

TEST_F(MainWindowTest, HelpAreasShowTheQuestionMarkAndTakeTheClick)
{
    UseMachine(SupportedMac());
    auto window = MainWindow::Get();
    // Each listed canvas is a help area: it must show the question-mark picture and report a
    // mouse-down at (3, 3) as handled by returning true.
    for (Canvas* area : {&window->hModell(), &window->hCPU(), &window->hMetal2(), &window->hAppStore(),
                         &window->hSiri(), &window->HHotspot(), &window->hCloud()}) {
        EXPECT_EQ(area->Backdrop(), button_fragezeichen()) << area->Name();
        EXPECT_TRUE(area->Event_MouseDown(3, 3)) << area->Name();
    }
}

TEST_F(MainWindowTest, ClosingTheWindowOrFileCloseQuits)
{
    UseMachine(SupportedMac());
    // The watchdog is the timer's context object, so when it is destroyed at the end of the test a
    // timer that has not fired is dropped. If the window never quits, the timer ends the loop
    // after 3 s with 99, which fails the expected 0.
    QObject watchdog; // a run that did not quit ends here, with a code the test rejects
    QTimer::singleShot(3000, &watchdog, [] { Application::Quit(99); });
    MainWindow::Get()->ChooseMenuItem("FileClose");
    EXPECT_EQ(Application::RunEventLoop(), 0);
    // A pending quit is cleared before the second run, so that run must be ended by Close itself.
    Application::CancelPendingQuit();

    MainWindow::Get()->Close();
    EXPECT_EQ(Application::RunEventLoop(), 0);
}

TEST_F(MainWindowTest, ScreenshotsOfBothTabs)
{
    const fs::path folder = TestPaths::Screenshots();
    fs::create_directories(folder);
    // The too-old profile's cpuSpeedHz of 2.0e9 is above the 1.8e9 CPU threshold, so its CPU light
    // is green too, as the pixel check below expects.
    const struct {
        const char* name;
        std::string machine;
    } machines[] = {
        {"supported", SupportedMac()},
        {"too-old", R"("model": "MacBook2,1", "cpuSpeedHz": 2.0e9, "physicalMemoryBytes": 1073741824,
                       "videoMemoryBytes": 67108864, "volume": {"totalBytes": 80000000000, "freeBytes": 5000000000},
                       "sysctl": {"hw.cpufamily": 1943433984}, "gestalt": {"sys1": 10, "sys2": 5, "sys3": 8})"},
    };
    for (const auto& m : machines) {
        UseMachine(m.machine);
        auto window = MainWindow::Get();
        for (int tab : {0, 1}) {
            window->TabPanel1().SetValue(tab);
            // Lets the page switch be laid out and painted before grab copies the content widget.
            QApplication::processEvents();
            const QImage shot = window->Content()->grab().toImage();
            // Page 0 of the supported machine is saved as supported-tab1.png. The ASSERT stops the
            // test if the file cannot be written.
            ASSERT_TRUE(shot.save(QString::fromStdString(
                (folder / (std::string(m.name) + "-tab" + std::to_string(tab + 1) + ".png")).string())));
            // Pixel checks run only on page 0, where oCPU and the heading band lie.
            if (tab == 1) continue;
            // The middle of a light shows its bar's colour: the CPU row is green on both machines.
            const QColor middle = shot.pixelColor(InWindow(window->oCPU()).center());
            // The point (35, 145) used next lies in Canvas2's rect (29, 136, 582, 19), left of
            // StaticTexts 27, which starts at x 39. It therefore samples the band, not the text.
            EXPECT_GT(middle.green(), middle.red()) << m.name;
            // The white headings stand on a dark band.
            EXPECT_LT(shot.pixelColor(QPoint(35, 145)).lightness(), 128) << m.name;
        }
        // Closing quits the application, so that quit is cancelled and queued events are handled
        // before the next machine's window is made.
        window->Close();
        Application::CancelPendingQuit();
        QApplication::processEvents();
    }
}

} // namespace
