// The main window's twenty question-mark areas and the help topic each one opens.
#include "MainWindow.h"

#include "core/BundlePictures.h"
#include "help/InfoWindow.h"
#include "runtime/ClassInfo.h"

#include <utility>

namespace {

using Topic = void (InfoWindow::*)();

// Both Metal areas explain the same thing; the scanners' topics have no area here.
constexpr std::pair<const char*, Topic> kAreaTopics[] = {
    {"hModell", &InfoWindow::ShowModell},     {"hCPU", &InfoWindow::ShowCPU},
    {"hRAM", &InfoWindow::ShowRAM},           {"hHD", &InfoWindow::ShowHD},
    {"hVRAM", &InfoWindow::ShowVRAM},         {"hOpenCL", &InfoWindow::ShowOpenCL},
    {"hMetal2", &InfoWindow::ShowMetal},      {"h64", &InfoWindow::Show64},
    {"hOS", &InfoWindow::ShowOS},             {"hAppStore", &InfoWindow::ShowAppStore},
    {"hSiri", &InfoWindow::ShowSiri},         {"hAutoUnlock", &InfoWindow::ShowAutoUnlock},
    {"hApplePay", &InfoWindow::ShowApplePay}, {"hMetal", &InfoWindow::ShowMetal},
    {"hAnruf", &InfoWindow::ShowAnruf},       {"hSMS", &InfoWindow::ShowSMS},
    {"hHandoff", &InfoWindow::ShowHandoff},   {"HHotspot", &InfoWindow::ShowHotspot},
    {"hAirdrop", &InfoWindow::ShowAirdrop},   {"hCloud", &InfoWindow::ShowCloud},
};

Topic TopicOf(const Canvas& area)
{
    for (const auto& [name, topic] : kAreaTopics)
        if (SameName(name, area.Name())) return topic;
    return nullptr;
}

} // namespace

// The feature tab's areas carry the question mark from creation; the others get it when they open.
void MainWindow::BindHelpArea(Canvas& area, bool onFeatureTab)
{
    if (onFeatureTab) area.SetBackdrop(button_fragezeichen());
    area.MouseDown = [this](Canvas& c, int x, int y) { return HelpArea_MouseDown(c, x, y); };
    area.MouseUp = [this](Canvas& c, int x, int y) { HelpArea_MouseUp(c, x, y); };
    area.Open = [this](Control& c) { HelpArea_Open(static_cast<Canvas&>(c)); };
}

void MainWindow::HelpArea_Open(Canvas& area)
{
    area.SetBackdrop(button_fragezeichen());
    area.SetAccessibleName("?");  // what the picture shows
}

// Taking the press is what delivers the release of the same click, which opens the topic.
bool MainWindow::HelpArea_MouseDown(Canvas&, int, int) { return true; }

void MainWindow::HelpArea_MouseUp(Canvas& area, int, int)
{
    if (const Topic topic = TopicOf(area)) (InfoWindow::Get().get()->*topic)();
}
