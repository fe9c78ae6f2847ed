/*
 * On open the backdrop moves into pic, so only Event_Paint draws it, scaled.
 */
#include "IconCanvas.h"

#include "PictureDrawing.h"

void IconCanvas::Event_Open()
{
    pic = Backdrop();
    SetBackdrop(nullptr);
}

void IconCanvas::Event_Paint(Graphics& g)
{
    if (pic) DrawWholePicture(g, *pic);
}
