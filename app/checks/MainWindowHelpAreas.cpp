// The main window's twenty question-mark areas and the help topic each one opens.
#include "MainWindow.h"

#include "core/BundlePictures.h"
#include "help/InfoWindow.h"
#include "runtime/TextToolkit.h"

namespace {

struct AreaHandlers {
    const char* name;
    void (MainWindow::*open)();
    bool (MainWindow::*mouseDown)(int, int);
    void (MainWindow::*mouseUp)(int, int);
};

#define ZELVANTO_AREA_ROW(area, topic) \
    {#area, &MainWindow::area##_Open, &MainWindow::area##_MouseDown, &MainWindow::area##_MouseUp},
constexpr AreaHandlers kAreas[] = {ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_AREA_ROW)};
#undef ZELVANTO_AREA_ROW

const AreaHandlers* HandlersOf(const Canvas& area)
{
    for (const AreaHandlers& row : kAreas)
        if (Text::Same(row.name, area.Name())) return &row;
    return nullptr;
}

} // namespace

// The feature tab's areas carry the question mark from creation; the others get it when they open.
void MainWindow::BindHelpArea(Canvas& area, bool onFeatureTab)
{
    if (onFeatureTab) area.SetBackdrop(button_fragezeichen());
    const AreaHandlers* handlers = HandlersOf(area);
    if (!handlers) return;
    area.MouseDown = [this, handlers](Canvas&, int x, int y) { return (this->*handlers->mouseDown)(x, y); };
    area.MouseUp = [this, handlers](Canvas&, int x, int y) { (this->*handlers->mouseUp)(x, y); };
    area.Open = [this, handlers](Control&) { (this->*handlers->open)(); };
}

// Open shows the question mark and names the area after its topic, so that a screen reader tells the
// twenty apart; taking the press is what delivers the release of the same click, which opens the topic.
#define ZELVANTO_AREA_HANDLERS(area, topic)                                               \
    void MainWindow::area##_Open()                                                        \
    {                                                                                     \
        Named<Canvas>(#area).SetBackdrop(button_fragezeichen());                          \
        Named<Canvas>(#area).SetAccessibleName(InfoWindow::AreaName(&InfoWindow::topic)); \
    }                                                                                     \
    bool MainWindow::area##_MouseDown(int, int) { return true; }                          \
    void MainWindow::area##_MouseUp(int, int) { InfoWindow::Get()->topic(); }
ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_AREA_HANDLERS)
#undef ZELVANTO_AREA_HANDLERS
