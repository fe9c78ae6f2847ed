/*
 * Turns a comma-separated width list into whole column widths. Each entry is parsed on its own.
 * Fixed and percentage widths are set first, and whatever they leave of the available width is
 * split among the open columns.
 */
#include "ColumnWidths.h"

#include "runtime/TextToolkit.h"

#include <algorithm>
#include <optional>

namespace {

struct Entry {
    double value = 0;
    bool percent = false;
};

// Yields nullopt, so the column becomes open, for text that does not read as a number from 0 to
// 1e6 once spaces and one trailing '%' are removed.
std::optional<Entry> ReadEntry(std::string_view text)
{
    text = Text::Trim(text, " ");
    Entry entry;
    if (text.ends_with('%')) {
        entry.percent = true;
        text.remove_suffix(1);
    }
    const std::optional<double> value = Text::WholeNumber<double>(text);
    // Written so that not-a-number fails too.
    if (!value || !(*value >= 0 && *value <= 1e6)) return std::nullopt;
    entry.value = *value;
    return entry;
}

} // namespace

std::vector<int> ColumnWidths::Resolve(std::string_view widths, int columns, int available)
{
    columns = std::max(columns, 0);
    available = std::max(available, 0);
    std::vector<std::optional<Entry>> entries(static_cast<std::size_t>(columns));
    // Entries beyond the column count are ignored; columns past the list's end stay nullopt and so
    // are open.
    for (int column = 0; column < columns && !widths.empty(); ++column) {
        const std::size_t comma = widths.find(',');
        entries[static_cast<std::size_t>(column)] = ReadEntry(widths.substr(0, comma));
        widths = comma == std::string_view::npos ? std::string_view() : widths.substr(comma + 1);
    }
    std::vector<int> result(static_cast<std::size_t>(columns), 0);
    constexpr double kWidest = 1e6; // points; keeps every sum within an int
    long long used = 0;
    int open = 0;
    for (std::size_t column = 0; column < entries.size(); ++column) {
        if (!entries[column]) {
            ++open;
            continue;
        }
        const Entry& e = *entries[column];
        // A percentage is taken of the available width and truncated: 30% of 205 is 61.5, which
        // gives 61.
        result[column] = static_cast<int>(std::min(kWidest, e.percent ? available * e.value / 100.0 : e.value));
        used += result[column];
    }
    if (open == 0) return result;
    // Fixed widths wider than the available width leave every open column at 0.
    const int rest = static_cast<int>(std::max(0LL, available - used));
    int given = 0, seen = 0;
    // For "21" over 4 columns in 103 points, rest is 82 for 3 open columns: 27, 27, 28.
    for (std::size_t column = 0; column < entries.size(); ++column) {
        if (entries[column]) continue;
        ++seen;
        // The last open column takes the pixels the division leaves.
        result[column] = seen == open ? rest - given : rest / open;
        given += result[column];
    }
    return result;
}
