#pragma once

#include "Color.h"

#include <QColor>
#include <QPalette>

class QWidget;

inline QColor ToQColor(Color colour) { return QColor(colour.red, colour.green, colour.blue); }

// Sets one colour of the widget's palette.
void SetPaletteColour(QWidget& widget, QPalette::ColorRole role, Color colour);
