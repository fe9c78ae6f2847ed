#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "help/InfoWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <vector>

namespace {

class MainWindowHelpAreasTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        UseMachine(SupportedMac());
        window_ = MainWindow::Get();
    }

    // The area shown on its tab, as the user finds it.
    QWidget* Area(const char* name, int tab)
    {
        window_->TabPanel1().SetValue(tab);
        QApplication::processEvents();
        Control* area = ControlNamed(*window_, name);
        EXPECT_NE(area, nullptr) << name;
        return area ? area->Widget() : nullptr;
    }
    void Click(const char* name, int tab) { QTest::mouseClick(Area(name, tab), Qt::LeftButton, {}, QPoint(6, 6)); }
    static std::shared_ptr<InfoWindow> Help() { return Window::Find<InfoWindow>(); }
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
    for (const auto& a : areas) {
        // Every area shows the same question mark; a screen reader tells them apart by their topic.
        EXPECT_EQ(Area(a.area, a.tab)->accessibleName().toStdString(), std::string("Hilfe: ") + a.headline) << a.area;
        Click(a.area, a.tab);
        EXPECT_EQ(HelpHeadline(), a.headline) << a.area;
        ASSERT_NE(Help(), nullptr);
        EXPECT_TRUE(Help()->Visible()) << a.area;
        Help()->Close();
        QApplication::processEvents();
    }
}

TEST_F(MainWindowHelpAreasTest, TheReleaseOpensTheTopicNotThePress)
{
    QWidget* area = Area("hCPU", 0);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_FALSE(Help()) << "no help window";
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(HelpHeadline(), "CPU");
}

TEST_F(MainWindowHelpAreasTest, OneHelpWindowFollowsTheClicksAndClosingItLeavesTheMainWindow)
{
    Click("hCPU", 0);
    const auto first = Help();
    Click("hSiri", 1);
    EXPECT_EQ(Help(), first) << "one help window";
    EXPECT_EQ(HelpHeadline(), "Siri (ab Sierra)");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), first->Widget()) << "in front";

    // The close command (Cmd-W) in the help window closes it alone.
    QTest::keyClick(first->Widget(), Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Help()) << "no help window";
    EXPECT_TRUE(window_->IsOpen());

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window_->PPCButton().Widget(); }))
        << "the first button first";
    QWidget* tabs = window_->TabPanel1().Widget()->focusProxy();
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus();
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
        EXPECT_EQ(QAccessible::queryAccessibleInterface(area)->role(), QAccessible::Button) << p.area;
        area->setFocus();
        QTest::keyClick(area, p.key);
        EXPECT_EQ(HelpHeadline(), p.headline) << p.area;
    }
}

} // namespace
