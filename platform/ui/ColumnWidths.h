// The framework's column width lists, as pure arithmetic.
#pragma once

#include <string_view>
#include <vector>

namespace ColumnWidths {

// The widths of columns in points for a list `available` points wide. Entries of `widths`, separated
// by commas, are points ("20"), a share of the width ("30%") or "*"; columns without an entry, or
// with "*" or an unreadable one, share what the others leave, evenly. No width is negative.
std::vector<int> Resolve(std::string_view widths, int columns, int available);

} // namespace ColumnWidths
