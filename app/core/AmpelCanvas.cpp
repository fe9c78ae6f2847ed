#include "AmpelCanvas.h"

#include "PictureDrawing.h"

void AmpelCanvas::SetImage(PictureRef picture)
{
    mImage = std::move(picture);
    Invalidate(true);
}

void AmpelCanvas::Event_Open() { SetBackdrop(nullptr); }

void AmpelCanvas::Event_Paint(Graphics& g)
{
    if (mImage) DrawWholePicture(g, *mImage);
}
