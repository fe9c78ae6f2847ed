#include "KolmeraCanvas.h"

#include "BundlePictures.h"
#include "PictureDrawing.h"
#include "Settings.h"

#include "ui/ShowURL.h"

#include <utility>

// From the start: a window places it in its tab order when it creates its controls.
KolmeraCanvas::KolmeraCanvas(Window& owner, std::string name, int index) : Canvas(owner, std::move(name), index)
{
    SetAcceptFocus(true);
}

void KolmeraCanvas::Event_Open()
{
    SetBackdrop(nullptr);
    SetAccessibleName("Zelvanto, Kolmera"); // what the banner reads
    SetLocks(true, true, true, false);      // keeps its height, widens with the window
}

void KolmeraCanvas::Event_Paint(Graphics& g)
{
    g.SetForeColor(Color::FromRGB(0x000000));
    g.FillRect(640, 0, g.Width(), g.Height());
    if (const PictureRef banner = sierra_header_grafik_1280x116_v1()) DrawWholePicture(g, *banner, 0, 0, 640, 58);
}

bool KolmeraCanvas::Event_MouseDown(int, int) { return true; }

void KolmeraCanvas::Event_MouseUp(int, int) { ShowURL(Settings::kHomePage); }
