// A bundle whose light pictures cannot be read: the ratings are still the machine's. A program of
// its own, since the bundle's pictures are read once per process.
#include "MainWindowFixture.h"

#include "log/DebugLog.h"

namespace {

class MainWindowDamagedPicturesTest : public MainWindowFixture {};

TEST_F(MainWindowDamagedPicturesTest, MetalIsRatedWithoutTheLightPictures)
{
    for (const char* name : {"Anzeigebalken_grun.png", "Anzeigebalken_rot.png"})
        std::ofstream(bundle_->Resources() / name, std::ios::trunc) << "damaged";
    UseMachine(SupportedMac());
    System::DebugLogCapture log;
    auto window = MainWindow::Get();
    EXPECT_EQ(window->iMetal().Text(), "unterstützt");
    EXPECT_EQ(LightOf(window->oMetal()), "-");
    EXPECT_EQ(LightOf(window->oMetal2()), "-");
    for (const char* name : {"Anzeigebalken_grun.png", "Anzeigebalken_rot.png"})
        EXPECT_TRUE(log.Contains(std::string("Picture cannot be read: ") + name)) << name;
}

} // namespace
