#include "WidgetColour.h"

#include <QWidget>

void SetPaletteColour(QWidget& widget, QPalette::ColorRole role, Color colour)
{
    // Setting a palette costs a resolve of the widget's whole tree: a window of a hundred labels
    // in their default colour pays it a hundred times for nothing.
    if (widget.palette().color(role) == ToQColor(colour)) return;
    QPalette palette = widget.palette();
    palette.setColor(role, ToQColor(colour));
    widget.setPalette(palette);
}
