// The main window's twenty question-mark areas and the help topic each one opens.
#include "MainWindow.h"

#include "core/BundlePictures.h"
#include "help/InfoWindow.h"

void MainWindow::BindHelpAreas()
{
#define ZELVANTO_BIND_AREA(area, topic)                                                  \
    area().MouseDown = [this](Canvas&, int x, int y) { return area##_MouseDown(x, y); }; \
    area().MouseUp = [this](Canvas&, int x, int y) { area##_MouseUp(x, y); };            \
    area().Open = [this](Control&) { area##_Open(); };
    ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_BIND_AREA)
#undef ZELVANTO_BIND_AREA
}

// Open shows the question mark and names the area after its topic, so that a screen reader tells the
// twenty apart; taking the press is what delivers the release of the same click, which opens the topic.
#define ZELVANTO_AREA_HANDLERS(area, topic)                                 \
    void MainWindow::area##_Open()                                          \
    {                                                                       \
        area().SetBackdrop(button_fragezeichen());                          \
        area().SetAccessibleName(InfoWindow::AreaName(&InfoWindow::topic)); \
    }                                                                       \
    bool MainWindow::area##_MouseDown(int, int) { return true; }            \
    void MainWindow::area##_MouseUp(int, int) { InfoWindow::Get()->topic(); }
ZELVANTO_MAIN_WINDOW_HELP_AREAS(ZELVANTO_AREA_HANDLERS)
#undef ZELVANTO_AREA_HANDLERS
