#include "WidgetColour.h"

#include <QWidget>

void SetPaletteColour(QWidget& widget, QPalette::ColorRole role, Color colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, ToQColor(colour));
    widget.setPalette(palette);
}
