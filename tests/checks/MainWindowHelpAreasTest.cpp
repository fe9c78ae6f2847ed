/*
 * Drives the main window's help areas as a user and a screen reader meet them, on a profile that
 * passes every requirement. Area shows a tab and lets events run before it looks the control up by
 * name, and Click, Help and HelpHeadline build on it. The tests check that each area opens one
 * shared help window with its topic, on release only, and that closing that window leaves the main
 * window open. They also check that Tab walks the areas in row order, and that accessible names
 * and descriptions follow the rows and the lights shown now.
 */
#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "help/InfoWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainWindowHelpAreasTest : public MainWindowFixture {
protected:
    // The base SetUp must run first: it builds the bundle, installs the fake companions and runs
    // early startup, and the profile must be in place before MainWindow::Get runs the window's
    // checks.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        UseMachine(SupportedMac());
        window_ = MainWindow::Get();
    }

    // The area shown on its tab, as the user finds it.
    QWidget* Area(const char* name, int tab)
    {
        // Switching the tab and processing events first lets the switch take effect, so the widget
        // returned is on the page now shown.
        window_->TabPanel1().SetValue(tab);
        QApplication::processEvents();
        Control* area = ControlNamed(*window_, name);
        // EXPECT rather than ASSERT, since gtest's ASSERT can only return from a void function; a
        // missing name is recorded and a null widget is returned.
        EXPECT_NE(area, nullptr) << name;
        return area ? area->Widget() : nullptr;
    }
    void Click(const char* name, int tab) { QTest::mouseClick(Area(name, tab), Qt::LeftButton, {}, QPoint(6, 6)); }
    static std::shared_ptr<InfoWindow> Help() { return Window::Find<InfoWindow>(); }
    // A placeholder instead of a null dereference, so a missing help window shows up as a wrong
    // headline rather than a crash.
    static std::string HelpHeadline()
    {
        const auto help = Help();
        return help ? help->Headline().Text() : "(no help window)";
    }

    std::shared_ptr<MainWindow> window_;
};

TEST_F(MainWindowHelpAreasTest, EveryAreaOpensItsTopic)
{
    const struct {
        const char* area;
        int tab;
        const char* headline;
    } areas[] = {
        {"hModell", 0, "Mac Modell"},
        {"hCPU", 0, "CPU"},
        {"hRAM", 0, "RAM (Arbeitsspeicher)"},
        {"hHD", 0, "Festplatte"},
        {"hVRAM", 0, "Video-RAM"},
        {"hOpenCL", 0, "OpenCL GPU"},
        {"hMetal2", 0, "Metal (ab Sierra)"},
        {"h64", 0, "64-Bit-Modus"},
        {"hOS", 0, "OS X Version"},
        {"hAppStore", 0, "App Store"},
        {"hSiri", 1, "Siri (ab Sierra)"},
        {"hAutoUnlock", 1, "Auto Unlock (ab Sierra)"},
        {"hApplePay", 1, "Apple Pay (ab Sierra)"},
        {"hMetal", 1, "Metal (ab Sierra)"},
        {"hAnruf", 1, "Anrufe (ab Yosemite)"},
        {"hSMS", 1, "SMS (ab Yosemite)"},
        {"hHandoff", 1, "Handoff (ab Yosemite)"},
        {"HHotspot", 1, "Instant Hotspot (ab Yosemite)"},
        {"hAirdrop", 1, "Airdrop (ab Yosemite)"},
        {"hCloud", 1, "iCloud Drive (ab Yosemite)"},
    };
    // Each area in turn: its accessible name, then a click, the help window's headline and
    // visibility, and a close before the next area.
    for (const auto& a : areas) {
        // Every area shows the same question mark; a screen reader tells them apart by their topic.
        EXPECT_EQ(Area(a.area, a.tab)->accessibleName().toStdString(), std::string("Hilfe: ") + a.headline) << a.area;
        Click(a.area, a.tab);
        EXPECT_EQ(HelpHeadline(), a.headline) << a.area;
        // Stops the test before Visible and Close would dereference an empty pointer.
        ASSERT_NE(Help(), nullptr);
        EXPECT_TRUE(Help()->Visible()) << a.area;
        Help()->Close();
        // Lets the close be processed so the next area starts with no help window open.
        QApplication::processEvents();
    }
}

TEST_F(MainWindowHelpAreasTest, TheReleaseOpensTheTopicNotThePress)
{
    QWidget* area = Area("hCPU", 0);
    // Pressing alone opens nothing; the topic comes with the release at the same point.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(Help()) << "no help window";
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(HelpHeadline(), "CPU");
}

TEST_F(MainWindowHelpAreasTest, OneHelpWindowFollowsTheClicksAndClosingItLeavesTheMainWindow)
{
    Click("hCPU", 0);
    const auto first = Help();
    // A second click, on another tab, must reuse the window from the first and change only its
    // headline.
    Click("hSiri", 1);
    EXPECT_EQ(Help(), first) << "one help window";
    EXPECT_EQ(HelpHeadline(), "Siri (ab Sierra)");
    // Events run before the active window is read, so the help window's activation has been
    // delivered.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), first->Widget()) << "in front";

    // The close command (Cmd-W) in the help window closes it alone.
    QTest::keyClick(first->Widget(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Help()) << "no help window";
    EXPECT_TRUE(window_->IsOpen());

    // After the close, a click opens a new window, which the pointer comparison tells apart from
    // the first.
    Click("hHD", 0);
    ASSERT_NE(Help(), nullptr);
    EXPECT_NE(Help(), first);
    EXPECT_EQ(HelpHeadline(), "Festplatte");
}

// Without a mouse: Tab goes from the tabs through the areas of the tab shown row by row, the banner,
// and the buttons in the window's designed order back to the tabs; Space and Return on an area open
// its topic.
TEST_F(MainWindowHelpAreasTest, TheKeyboardReachesEveryAreaInOrderAndOpensItsTopic)
{
    QApplication::setActiveWindow(window_->Widget());
    // Waits until the window's starting focus settles on PPCButton before moving it to the tab
    // bar.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window_->PPCButton().Widget(); }))
        << "the first button first";
    // The tab panel hands its keyboard focus to this proxy, which is where each round starts and
    // must end.
    QWidget* tabs = window_->TabPanel1().Widget()->focusProxy();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus();
    // Builds the expected ring (the given areas, the banner Canvas1, the three buttons, the tabs)
    // and presses Tab once per entry, recording the focus after each; for ten areas that is 15
    // presses, and comparing whole vectors checks both the order and the return to the tabs.
    const auto tabRound = [&](std::initializer_list<const char*> areas) {
        std::vector<QWidget*> expected;
        for (const char* name : areas) expected.push_back(ControlNamed(*window_, name)->Widget());
        for (const char* name : {"Canvas1", "PPCButton", "FehlerButton", "ExtensionsButton"})
            expected.push_back(ControlNamed(*window_, name)->Widget());
        expected.push_back(tabs);
        std::vector<QWidget*> reached;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        return reached == expected;
    };
    EXPECT_TRUE(tabRound({"hModell", "hCPU", "hRAM", "hHD", "hVRAM", "hOpenCL", "hMetal2", "h64", "hOS", "hAppStore"}));
    // The Right arrow on the focused tab bar shows the feature tab, leaving focus on the tabs for
    // the next round.
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(window_->TabPanel1().Value(), 1);
    EXPECT_TRUE(tabRound({"hSiri", "hAutoUnlock", "hApplePay", "hMetal", "hAnruf", "hSMS", "hHandoff", "HHotspot",
                          "hAirdrop", "hCloud"}));

    const struct {
        const char* area;
        int tab;
        Qt::Key key;
        const char* headline;
    } presses[] = {{"hCPU", 0, Qt::Key_Space, "CPU"}, {"hCloud", 1, Qt::Key_Return, "iCloud Drive (ab Yosemite)"}};
    for (const auto& p : presses) {
        QWidget* area = Area(p.area, p.tab);
        // Each area must report the Button role before its key is sent.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(area)->role(), QAccessible::Button) << p.area;
        // Focus goes to the area itself, so the key reaches it rather than the tabs.
        area->setFocus();
        QTest::keyClick(area, p.key);
        EXPECT_EQ(HelpHeadline(), p.headline) << p.area;
    }
}

// A screen reader reads each tab's page row by row: a row's name, requirement, value, light and help
// area together, the rows top to bottom; each light names its row and what its colour means.
TEST_F(MainWindowHelpAreasTest, EachTabReadsRowByRowWithItsLightsNamedByRowAndMeaning)
{
    // Shows the tab, takes the accessible page that holds the given control, and lists its
    // children's names in order, skipping unnamed ones; with no page the list is empty.
    const auto read = [&](int tab, const Control& onPage) {
        window_->TabPanel1().SetValue(tab);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(onPage.Widget()->parentWidget());
        std::vector<std::string> names;
        for (int i = 0; page && i < page->childCount(); ++i) {
            const QString name = page->child(i)->text(QAccessible::Name);
            if (!name.isEmpty()) names.push_back(name.toStdString());
        }
        return names;
    };
    // The value labels' texts depend on the profile, so they are read from the window rather than
    // written out.
    const auto value = [&](const char* name) { return static_cast<Label*>(ControlNamed(*window_, name))->Text(); };
    // Four column headings, then for each of the ten rows its name, requirement, value, light and
    // help area: 54 names in all. The Metal row is named Metal, but its help topic is Metal (ab
    // Sierra).
    const std::vector<std::string> requirements{"Komponente",
                                                "Benötigt",
                                                "Vorhanden",
                                                "Kompatibel",
                                                "Mac Modell",
                                                "Neueres",
                                                value("iModell"),
                                                "Mac Modell: Ampel grün, kompatibel",
                                                "Hilfe: Mac Modell",
                                                "CPU",
                                                "Intel",
                                                value("iCPU"),
                                                "CPU: Ampel grün, kompatibel",
                                                "Hilfe: CPU",
                                                "RAM (Arbeitsspeicher)",
                                                "2,0 GB",
                                                value("iRAM"),
                                                "RAM (Arbeitsspeicher): Ampel grün, kompatibel",
                                                "Hilfe: RAM (Arbeitsspeicher)",
                                                "Festplatte",
                                                "10 GB",
                                                value("iHD"),
                                                "Festplatte: Ampel grün, kompatibel",
                                                "Hilfe: Festplatte",
                                                "Video-RAM",
                                                "64 MB",
                                                value("iVRAM"),
                                                "Video-RAM: Ampel grün, kompatibel",
                                                "Hilfe: Video-RAM",
                                                "OpenCL GPU",
                                                "Empfohlen",
                                                value("iOpenCL"),
                                                "OpenCL GPU: Ampel grün, kompatibel",
                                                "Hilfe: OpenCL GPU",
                                                "Metal",
                                                "Empfohlen",
                                                value("iMetal"),
                                                "Metal: Ampel grün, kompatibel",
                                                "Hilfe: Metal (ab Sierra)",
                                                "64-Bit-Modus",
                                                "Benötigt",
                                                value("i64bit"),
                                                "64-Bit-Modus: Ampel grün, kompatibel",
                                                "Hilfe: 64-Bit-Modus",
                                                "OS X Version",
                                                "10.6.6",
                                                value("iOS"),
                                                "OS X Version: Ampel grün, kompatibel",
                                                "Hilfe: OS X Version",
                                                "App Store",
                                                "Benötigt",
                                                value("iAppStore"),
                                                "App Store: Ampel grün, kompatibel",
                                                "Hilfe: App Store"};
    EXPECT_EQ(read(0, window_->iModell()), requirements);
    // The feature tab's rows carry a name, a light and a help area; the light's name depends on
    // its current picture, so the expected text is built from LightOf.
    const std::vector<std::string> features = read(1, window_->oSiri());
    const auto siri = std::find(features.begin(), features.end(), "Siri - der persönliche Sprachassistent");
    ASSERT_NE(siri, features.end());
    // The slice stops at the list's end if fewer than three names follow Siri's.
    const std::vector<std::string> firstRow(siri, siri + std::min<std::ptrdiff_t>(3, features.end() - siri));
    EXPECT_EQ(firstRow, (std::vector<std::string>{"Siri - der persönliche Sprachassistent",
                                                  "Siri - der persönliche Sprachassistent: Ampel " +
                                                      std::string(LightOf(window_->oSiri()) == "G" ? "grün, kompatibel"
                                                                  : LightOf(window_->oSiri()) == "Y"
                                                                      ? "gelb, eingeschränkt kompatibel"
                                                                      : "rot, nicht kompatibel"),
                                                  "Hilfe: Siri (ab Sierra)"}));
    // The rows come top to bottom: the last is iCloud Drive's help area.
    EXPECT_EQ(features.back(), "Hilfe: iCloud Drive (ab Yosemite)");
    // A value is labelled by its row's name.
    const auto labelled =
        QAccessible::queryAccessibleInterface(window_->iCPU().Widget())->relations(QAccessible::Label);
    // The CPU value's Label relation must point at exactly one control, the row's name.
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->text(QAccessible::Name), "CPU");
}

// The keyboard reaches no value or light, but every help area: its description tells the row's value
// and rating, as the window shows them now.
TEST_F(MainWindowHelpAreasTest, EachHelpAreaDescribesItsRowsValueAndRating)
{
    // Reads the accessible Description of a help area, which the tests expect to follow the row's
    // value and picture as they are now.
    const auto described = [&](const char* area) {
        return QAccessible::queryAccessibleInterface(ControlNamed(*window_, area)->Widget())
            ->text(QAccessible::Description)
            .toStdString();
    };
    EXPECT_EQ(described("hCPU"), "CPU: " + window_->iCPU().Text() + ", Ampel grün, kompatibel");
    EXPECT_EQ(described("hMetal2"), "Metal: unterstützt, Ampel grün, kompatibel");
    // The description follows the row's current picture and text, not those of the first run: a
    // red light and a new value show at once.
    window_->oCPU().SetImage(Anzeigebalken_rot());
    window_->iCPU().SetText("PowerPC G5");
    EXPECT_EQ(described("hCPU"), "CPU: PowerPC G5, Ampel rot, nicht kompatibel");
    // A feature row has no value, so the rating follows the name's colon directly.
    window_->oAirdrop().SetImage(Anzeigebalken_gelb());
    EXPECT_EQ(described("hAirdrop"),
              "Airdrop - Dateien mit Mac und iOS tauschen: Ampel gelb, eingeschränkt kompatibel");
    // With no picture the rating is left out, and the description ends at the colon.
    window_->oCloud().SetImage(nullptr);
    EXPECT_EQ(described("hCloud"), "iCloud Drive - Ordner auf iCloud teilen:");
}

} // namespace
