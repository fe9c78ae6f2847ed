/*
 * Paints the title lettering, taking the high-resolution picture when the owner window's backing
 * scale factor is above 1.0. On open it sizes itself to the standard picture.
 */
#include "SchriftZKCanvas.h"

#include "BundlePictures.h"
#include "NotNil.h"
#include "PictureDrawing.h"

#include "entries/windowWindowExtensionQXTEntries.h"
#include "ui/Window.h"

void SchriftZKCanvas::Event_Paint(Graphics& g)
{
    const double factor = windowWindowExtensionQXT::BackingScaleFactorQXT(Owner().HostObject());
    // A factor of exactly 1.0 takes the standard picture.
    const PictureRef lettering = factor > 1.0 ? SchriftQVRG() : SchriftQVRK();
    DrawWholePicture(g, NotNil(lettering));
}

void SchriftZKCanvas::Event_Open()
{
    SetBackdrop(nullptr);
    SetAccessibleName("Bereit für macOS Sierra?"); // what the lettering reads
    const Picture& standard = NotNil(SchriftQVRK());
    SetWidth(standard.Width());
    SetHeight(standard.Height());
}
