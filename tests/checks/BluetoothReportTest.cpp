/*
 * Checks ParseBluetoothReport, which reads a system report line by line into a BluetoothReport:
 * the LMP version, the three feature flags, and anyQualified, which is set whenever one of them
 * was read. The cases show which spellings of each key and value count, that a later positive LMP
 * version replaces an earlier one while zero does not, and that all three line endings, with or
 * without a final one, give the same result.
 */
#include "ratings/BluetoothReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected result of a line that yields only a version.
BluetoothReport Lmp(std::int32_t version)
{
    BluetoothReport report;
    report.lmpVersion = version;
    report.anyQualified = true;
    return report;
}

BluetoothReport Handoff()
{
    BluetoothReport report;
    report.handoffSupported = true;
    report.anyQualified = true;
    return report;
}

TEST(BluetoothReport, SingleLines)
{
    // Keys match regardless of case and leading whitespace; a value after 0x or 0X is hex,
    // otherwise decimal, read up to the first non-digit, so "4.0 (0x6)" gives 4. Zero, negative
    // and non-numeric values, and values above the int32 range, leave the report empty. A feature
    // counts when its value starts with "yes" in any case, and only after a single colon.
    const struct {
        const char* line;
        BluetoothReport expected;
    } cases[] = {
        {"      LMP Version: 0x6", Lmp(6)},
        {"LMP Version: 0X6", Lmp(6)},
        {"LMP Version: 6", Lmp(6)},
        {"LMP Version: 4.0 (0x6)", Lmp(4)},
        {"LMP Version: 0xA", Lmp(10)},
        {"lmp version:7", Lmp(7)},
        {"LMP Version: 6: extra", Lmp(6)},
        {"LMP Version: 0x0", {}},
        {"LMP Version: abc", {}},
        {"LMP Version: -3", {}},
        {"LMP Version: 0.9", {}},
        {"LMP Version: 99999999999", {}},
        {"LMP Version: 0xFFFFFFFF", {}},
        {"LMP Version:", {}},
        {"Handoff Supported: Yes", Handoff()},
        {"handoff supported: YES", Handoff()},
        {"\tHandoff Supported:   yessir  ", Handoff()},
        {"Handoff Supported: No", {}},
        {"Handoff Supported", {}},
        {"Handoff Supported: : Yes", {}},
        {"Handoff: Yes", {}},
        {"Instant Hotspot Supported: Yes",
         [] {
             BluetoothReport r;
             // The chained assignment sets both the flag and anyQualified.
             r.instantHotspotSupported = r.anyQualified = true;
             return r;
         }()},
        {"Bluetooth Low Energy Supported: Yes",
         [] {
             BluetoothReport r;
             r.lowEnergySupported = r.anyQualified = true;
             return r;
         }()},
        {"Address: 00-1c-b3-aa-bb-cc", {}},
        {"", {}},
    };
    // The whole struct is compared, so no field other than the expected ones may be set.
    for (const auto& c : cases) EXPECT_EQ(ParseBluetoothReport(c.line), c.expected) << c.line;
}

TEST(BluetoothReport, TheLastPositiveLmpVersionWins)
{
    EXPECT_EQ(ParseBluetoothReport("LMP Version: 4\nLMP Version: 6\n").lmpVersion, 6);
    EXPECT_EQ(ParseBluetoothReport("LMP Version: 6\nLMP Version: 4\n").lmpVersion, 4);
    // A zero version does not overwrite the earlier 6.
    EXPECT_EQ(ParseBluetoothReport("LMP Version: 6\nLMP Version: 0x0\n").lmpVersion, 6);
}

TEST(BluetoothReport, EveryLineEndingGivesTheSameResult)
{
    const std::string lines[] = {"Bluetooth:", "  LMP Version: 0x6", "  Handoff Supported: Yes",
                                 "  Instant Hotspot Supported: No", "  Bluetooth Low Energy Supported: Yes"};
    BluetoothReport expected;
    expected.lmpVersion = 6;
    expected.handoffSupported = expected.lowEnergySupported = expected.anyQualified = true;
    // The "No" for Instant Hotspot leaves that flag false under every ending.
    for (const char* ending : {"\n", "\r", "\r\n"}) {
        std::string output;
        for (const auto& line : lines) output += line + ending;
        EXPECT_EQ(ParseBluetoothReport(output), expected) << "ending of " << std::string(ending).size() << " bytes";
        // Drops the final line ending to check the last line without one.
        output.resize(output.size() - std::string(ending).size());
        EXPECT_EQ(ParseBluetoothReport(output), expected) << "without a final line ending";
    }
}

TEST(BluetoothReport, UnrelatedOutputQualifiesNothing)
{
    EXPECT_FALSE(
        ParseBluetoothReport("Bluetooth:\n  Apple Bluetooth Software Version: 4.4\n  Address: x\n").anyQualified);
    EXPECT_FALSE(ParseBluetoothReport("").anyQualified);
    // The explicit length keeps the embedded NUL, so all seven bytes reach the parser.
    EXPECT_FALSE(ParseBluetoothReport(std::string("\0\xff\n:::\n", 7)).anyQualified);
}

} // namespace
