#pragma once

#include <string_view>

class QFont;

// The font a control's TextFont and TextSize name: "System" (or empty) is the toolkit's default
// family, a size of 0 its default size, in points; "SmallSystem" is that family a little smaller.
QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline);
