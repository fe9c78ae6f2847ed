#pragma once

#include <string_view>

class QFont;

// The font a control's TextFont and TextSize name: "System" (or empty) is the toolkit's default
// family, a size of 0 its default size; other sizes are the Mac's points, one per layout pixel.
QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline);
