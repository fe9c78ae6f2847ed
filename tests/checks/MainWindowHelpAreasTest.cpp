#include "ControlNamed.h"
#include "MainWindowFixture.h"

#include "help/InfoWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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

} // namespace
