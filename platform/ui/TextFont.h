#pragma once

#include <string_view>

class QFont;

// The font a control's TextFont and TextSize name: "System" (or empty) is the toolkit's default
// family, a size of 0 its default size, in points. A family that is not installed falls back to a stand-in
// of about its width, else to the toolkit's default family; bold and italic follow the flags alone.
// "SmallSystem" is the default family at the Mac's small system size.
QFont FontFor(const QFont& base, std::string_view family, double size, bool bold, bool italic, bool underline);
