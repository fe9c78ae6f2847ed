#include "KolmeraCanvas.h"

#include "BundlePictures.h"
#include "PictureDrawing.h"
#include "Settings.h"

#include "ui/ShowURL.h"

void KolmeraCanvas::Event_Open()
{
    SetBackdrop(nullptr);
    SetAccessibleName("Zelvanto, Kolmera"); // what the banner reads
    SetAcceptFocus(true);                   // a link to the home page, from the keyboard too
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
