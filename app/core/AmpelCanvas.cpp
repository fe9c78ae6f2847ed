#include "AmpelCanvas.h"

#include "BundlePictures.h"
#include "PictureDrawing.h"

namespace {

// The light's colour in words, for those who cannot see it.
std::string LightName(const PictureRef& picture)
{
    if (!picture) return "";
    if (picture == Anzeigebalken_grun()) return "Ampel grün";
    if (picture == Anzeigebalken_gelb()) return "Ampel gelb";
    if (picture == Anzeigebalken_rot()) return "Ampel rot";
    return "";
}

} // namespace

void AmpelCanvas::SetImage(PictureRef picture)
{
    mImage = std::move(picture);
    SetAccessibleName(LightName(mImage));
    Invalidate(true);
}

void AmpelCanvas::Event_Open() { SetBackdrop(nullptr); }

void AmpelCanvas::Event_Paint(Graphics& g)
{
    if (mImage) DrawWholePicture(g, *mImage);
}
