/*
 * Keeps a traffic light's picture and its row name and rebuilds the accessible name whenever
 * either one changes, so the spoken rating follows each new picture. The backdrop is dropped on
 * open, and painting draws the picture over the whole canvas.
 */
#include "AmpelCanvas.h"

#include "BundlePictures.h"
#include "PictureDrawing.h"

#include <utility>

void AmpelCanvas::SetImage(PictureRef picture)
{
    mImage = std::move(picture);
    Name();
    Invalidate(true);
}

void AmpelCanvas::SetRowName(std::string row)
{
    row_ = std::move(row);
    Name();
}

// The light's colour in words, for those who cannot see it, with what the column says of it.
std::string AmpelCanvas::Rating() const
{
    if (!mImage) return "";
    if (mImage == Anzeigebalken_grun()) return "Ampel grün, kompatibel";
    if (mImage == Anzeigebalken_gelb()) return "Ampel gelb, eingeschränkt kompatibel";
    if (mImage == Anzeigebalken_rot()) return "Ampel rot, nicht kompatibel";
    return "";
}

void AmpelCanvas::Name()
{
    const std::string rating = Rating();
    // With no rating the name is empty, and with no row it is the bare rating; for example, row
    // "CPU" with the green bar gives "CPU: Ampel grün, kompatibel".
    SetAccessibleName(row_.empty() || rating.empty() ? rating : row_ + ": " + rating);
}

void AmpelCanvas::Event_Open() { SetBackdrop(nullptr); }

void AmpelCanvas::Event_Paint(Graphics& g)
{
    if (mImage) DrawWholePicture(g, *mImage);
}
