/*
 * Turns the text of a Bluetooth report into a BluetoothReport: each line is trimmed and split at
 * colons into key and value, and only four keys are read, the LMP version and three yes-or-no
 * features.
 */
#include "BluetoothReport.h"

#include "Int32Conversion.h"

#include "runtime/ClassInfo.h"
#include "runtime/TextFunctions.h"

#include <string>

namespace {

// Each line without its ending; CR LF, CR and LF all end a line.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    std::size_t start = 0;
    // The <= lets a final empty line through: empty text gives one empty visit, and text ending in
    // a line break gives a trailing empty one.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        // For "a\r\nb" the break at 1 is CR LF, so start moves to 3 and "b" is visited next.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::optional<std::int32_t> LmpVersion(std::string_view value)
{
    std::string number(value);
    // A 0x hex prefix is rewritten to &h before Text::Val reads the number.
    if (Text::BeginsWith(number, "0x")) number.replace(0, 2, "&h");
    const std::optional<std::int32_t> version = CheckedInt32(Text::Val(number));
    // Zero, negative and out-of-range numbers all count as no version.
    if (version && *version > 0) return version;
    return std::nullopt;
}

} // namespace

BluetoothReport ParseBluetoothReport(std::string_view output)
{
    BluetoothReport report;
    ForEachLine(output, [&report](std::string_view rawLine) {
        const std::string_view line = Text::Trim(rawLine);
        const std::string_view key = Text::Trim(Text::NthField(line, ":", 1));
        const std::string_view value = Text::Trim(Text::NthField(line, ":", 2));
        bool* flag = nullptr;
        if (SameName(key, "LMP Version")) {
            if (const auto version = LmpVersion(value)) {
                report.lmpVersion = version;
                report.anyQualified = true;
            }
            return;
        }
        if (SameName(key, "Bluetooth Low Energy Supported")) flag = &report.lowEnergySupported;
        else if (SameName(key, "Handoff Supported")) flag = &report.handoffSupported;
        else if (SameName(key, "Instant Hotspot Supported")) flag = &report.instantHotspotSupported;
        if (flag && Text::BeginsWith(value, "yes")) {
            *flag = true;
            report.anyQualified = true;
        }
    });
    return report;
}
