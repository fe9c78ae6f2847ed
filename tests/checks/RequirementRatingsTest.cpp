/*
 * Tests the rating helpers that turn raw machine values into a label and a traffic level, and
 * SysctlInt32, which reads a 32-bit value from a sysctl memory block. Most tables put values at
 * and beside each threshold, so a changed comparison shows up as a failure.
 */
#include "ratings/RequirementRatings.h"
#include "ratings/SysctlInt32.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

constexpr TrafficLevel kRed = TrafficLevel::Red;
constexpr TrafficLevel kYellow = TrafficLevel::Yellow;
constexpr TrafficLevel kGreen = TrafficLevel::Green;
constexpr double kMB = 1024.0 * 1024.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Green needs strictly more than 1.8e9 Hz, so exactly 1.8e9 stays yellow, and so does NaN, for
// which the comparison is false. The label rounds to one decimal, with the tie 2.25 shown as 2.3.
TEST(RequirementRatings, CpuIsGreenOnlyAboveTheThreshold)
{
    const struct {
        double hz;
        Rating expected;
    } cases[] = {
        {2.5e9, {"Intel 2.5 GHz", kGreen}}, {1.8e9, {"Intel 1.8 GHz", kYellow}}, {1.8e9 + 1, {"Intel 1.8 GHz", kGreen}},
        {0, {"Intel 0.0 GHz", kYellow}},    {2.25e9, {"Intel 2.3 GHz", kGreen}}, {kNaN, {"Intel NaN GHz", kYellow}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequirementRatings::CPU(c.hz), c.expected) << c.hz;
}

// Free KB is divided by 1,000,000 for gigabytes: 20 or more is green, 10 or more yellow, less red.
// The label rounds but the level does not, so 19,990,000 KB shows 20 GB yet is yellow. INT64_MAX
// KB shows 9223372036855 without overflowing.
TEST(RequirementRatings, DiskIsRatedByFreeGigabytesOfAThousandMegabytes)
{
    const struct {
        std::int64_t totalKB, freeKB;
        Rating expected;
    } cases[] = {
        {500'000'000, 123'000'000, {"500/123 GB", kGreen}},
        {500'000'000, 20'000'000, {"500/20 GB", kGreen}},
        {500'000'000, 19'990'000, {"500/20 GB", kYellow}},
        {500'000'000, 10'000'000, {"500/10 GB", kYellow}},
        {500'000'000, 9'990'000, {"500/10 GB", kRed}},
        {0, 0, {"0/0 GB", kRed}},
        {std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max(),
         {"9223372036855/9223372036855 GB", kGreen}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequirementRatings::HD(c.totalKB, c.freeKB), c.expected) << c.freeKB;
}

// Bytes become megabytes of 1,048,576 bytes; 3000 MB or more is green and 2000 MB or more yellow.
// Above 1200 MB the label shows MB / 1024 to one decimal, so 3000 MB reads 2.9 GB; otherwise it
// shows whole MB, truncated, so one byte under 1024 MB reads 1023 MB. NaN counts as 0, and 1e300
// caps at 2097152.0 GB.
TEST(RequirementRatings, MemoryUsesDecimalThresholdsAndShowsGigabytesAbove1200MB)
{
    const struct {
        double bytes;
        Rating expected;
    } cases[] = {
        {3000 * kMB, {"2.9 GB", kGreen}},
        {2999 * kMB, {"2.9 GB", kYellow}},
        {2048 * kMB, {"2.0 GB", kYellow}},
        {2000 * kMB, {"2.0 GB", kYellow}},
        {1999 * kMB, {"2.0 GB", kRed}},
        {4096 * kMB, {"4.0 GB", kGreen}},
        {1201 * kMB, {"1.2 GB", kRed}},
        {1200 * kMB, {"1200 MB", kRed}},
        {1024 * kMB, {"1024 MB", kRed}},
        {1024 * kMB - 1, {"1023 MB", kRed}},
        {0, {"0 MB", kRed}},
        {kNaN, {"0 MB", kRed}},
        {1e300, {"2097152.0 GB", kGreen}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequirementRatings::RAM(c.bytes), c.expected) << c.bytes;
}

// 240 MB or more is green and 60 MB or more yellow. Exactly 256 MB is labelled as at least 256,
// while 512 is not. Megabytes cap at 2147483647, and a negative size is shown as it is, in red.
TEST(RequirementRatings, VideoMemoryShows256AsAtLeast)
{
    const auto mb = [](std::int64_t m) { return m * 1024 * 1024; };
    const struct {
        std::int64_t bytes;
        Rating expected;
    } cases[] = {
        {mb(240), {"240 MB", kGreen}},
        {mb(239), {"239 MB", kYellow}},
        {mb(60), {"60 MB", kYellow}},
        {mb(59), {"59 MB", kRed}},
        {mb(256), {"≥ 256 MB", kGreen}},
        {mb(512), {"512 MB", kGreen}},
        {0, {"0 MB", kRed}},
        {std::numeric_limits<std::int64_t>::max(), {"2147483647 MB", kGreen}},
        {-mb(1), {"-1 MB", kRed}},
    };
    for (const auto& c : cases) EXPECT_EQ(RequirementRatings::VRAM(c.bytes), c.expected) << c.bytes;
}

TEST(RequirementRatings, OpenCLAndAppStoreAndSixtyFourBit)
{
    // Any device count from 0 up gives Ja; only a negative count gives Nein, and that is yellow
    // rather than red.
    EXPECT_EQ(RequirementRatings::OpenCL(0), (Rating{"Ja", kGreen}));
    EXPECT_EQ(RequirementRatings::OpenCL(3), (Rating{"Ja", kGreen}));
    EXPECT_EQ(RequirementRatings::OpenCL(-1), (Rating{"Nein", kYellow}));
    EXPECT_EQ(RequirementRatings::AppStore(true), (Rating{"Installiert", kGreen}));
    EXPECT_EQ(RequirementRatings::AppStore(false), (Rating{"Fehlt", kRed}));
    EXPECT_EQ(RequirementRatings::SixtyFourBit(true), (Rating{"Ja", kGreen}));
    EXPECT_EQ(RequirementRatings::SixtyFourBit(false), (Rating{"Nein", kRed}));
}

TEST(RequirementRatings, OperatingSystemVersions)
{
    // 10.6.6 up to 10.12.1 is green and earlier 10.6 releases are yellow. 10.5, versions below 10
    // and 11.0.0 are red, while 12.6.0 is yellow.
    const struct {
        std::int32_t major, minor, bugFix;
        Rating expected;
    } cases[] = {
        {10, 5, 8, {"10.5.8", kRed}},   {10, 6, 5, {"10.6.5", kYellow}},  {10, 6, 6, {"10.6.6", kGreen}},
        {10, 7, 0, {"10.7.0", kGreen}}, {10, 12, 1, {"10.12.1", kGreen}}, {11, 0, 0, {"11.0.0", kRed}},
        {0, 0, 0, {"0.0.0", kRed}},     {9, 9, 9, {"9.9.9", kRed}},       {12, 6, 0, {"12.6.0", kYellow}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequirementRatings::OS(c.major, c.minor, c.bugFix), c.expected) << c.expected.label;
}

TEST(RequirementRatings, CpuFamilies)
{
    // CpuFamilyIs64Bit has three answers: false for one known family, true for the listed ones,
    // and nullopt for any other value, 0 and −1 included.
    EXPECT_EQ(RequirementRatings::CpuFamilyIs64Bit(0x73D67300), false);
    for (std::int32_t family : {0x426F69EF, 0x78EA4FBC, 0x6B5A4CD2, 0x573B5EEC, 0x5490B78C, 0x10B282DC, 0x1F65E835})
        EXPECT_EQ(RequirementRatings::CpuFamilyIs64Bit(family), true) << std::hex << family;
    EXPECT_EQ(RequirementRatings::CpuFamilyIs64Bit(0x37FC219F), std::nullopt);
    EXPECT_EQ(RequirementRatings::CpuFamilyIs64Bit(0), std::nullopt);
    EXPECT_EQ(RequirementRatings::CpuFamilyIs64Bit(-1), std::nullopt);
}

TEST(RequirementRatings, SysctlValuesAreReadLittleEndianAndNeverPastTheirEnd)
{
    // Bytes are read low first, so DC 82 B2 10 gives 0x10B282DC; the fifth byte is ignored.
    const unsigned char haswell[] = {0xDC, 0x82, 0xB2, 0x10, 0xFF};
    const Ref<MemoryBlock> value = MemoryBlock::New(sizeof haswell);
    std::memcpy(value->Ptr(), haswell, sizeof haswell);
    EXPECT_EQ(SysctlInt32(*value), 0x10B282DC);

    const Ref<MemoryBlock> negative = MemoryBlock::New(4);
    std::memset(negative->Ptr(), 0xFF, 4);
    // Four 0xFF bytes read as the signed value −1.
    EXPECT_EQ(SysctlInt32(*negative), -1);

    // A block shorter than four bytes throws instead of reading past its end, and so does a view
    // whose size is unknown.
    for (std::size_t size : {0, 1, 3}) EXPECT_THROW(SysctlInt32(*MemoryBlock::New(size)), OutOfBoundsException) << size;
    int word = 7;
    EXPECT_THROW(SysctlInt32(*MemoryBlock::View(&word)), OutOfBoundsException) << "a block of unknown size";
}

} // namespace
