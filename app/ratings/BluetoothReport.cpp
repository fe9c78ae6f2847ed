/*
 * Scans the profiler output one line at a time and splits each line at its colons into a key and a
 * value. The LMP line is passed to LmpVersion, three feature keys set their flag when the value
 * starts with "yes", and anyQualified records that something was stored.
 */
#include "BluetoothReport.h"

#include "Int32Conversion.h"

#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"

#include <string>

namespace {

std::optional<std::int32_t> LmpVersion(std::string_view value)
{
    std::string number(value);
    // "0x6" becomes "&h6", which Text::Val reads as the hexadecimal 6.
    if (Text::BeginsWith(number, "0x")) number.replace(0, 2, "&h");
    const std::optional<std::int32_t> version = CheckedInt32(Text::Val(number));
    // A version of zero or below gives nullopt, so the caller keeps any version an earlier line
    // stored.
    if (version && *version > 0) return version;
    return std::nullopt;
}

} // namespace

BluetoothReport ParseBluetoothReport(std::string_view output)
{
    BluetoothReport report;
    // CR LF, CR and LF all end a line.
    for (std::string_view rest = output; !rest.empty();) {
        const std::string_view line = Text::Trim(Text::TakeLine(rest, Text::LineBreaks::Any));
        const std::string_view key = Text::Trim(Text::NthField(line, ":", 1));
        const std::string_view value = Text::Trim(Text::NthField(line, ":", 2));
        bool* flag = nullptr;
        if (Text::Same(key, "LMP Version")) {
            if (const auto version = LmpVersion(value)) {
                report.lmpVersion = version;
                report.anyQualified = true;
            }
            // The LMP line is finished here and never reaches the flag keys below.
            continue;
        }
        if (Text::Same(key, "Bluetooth Low Energy Supported")) flag = &report.lowEnergySupported;
        else if (Text::Same(key, "Handoff Supported")) flag = &report.handoffSupported;
        else if (Text::Same(key, "Instant Hotspot Supported")) flag = &report.instantHotspotSupported;
        // For any other key, flag stays null and the line changes nothing.
        if (flag && Text::BeginsWith(value, "yes")) {
            *flag = true;
            report.anyQualified = true;
        }
    }
    return report;
}
