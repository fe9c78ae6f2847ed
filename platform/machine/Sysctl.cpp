/*
 * Maps sysctl names and two-number addresses to entries of one constant table, and turns a value
 * into the bytes a caller gets back. Both lookups search the table linearly and return a pointer
 * into it, which stays valid for the program's life; nullptr means the name or address is unknown.
 */
#include "Sysctl.h"

#include <algorithm>

namespace zelvanto::machine {

namespace {
// The top-level numbers are those of the Mac (CTL_KERN 1, CTL_HW 6); the second is ours.
constexpr SysctlEntry kEntries[] = {
    {"kern.hostname", {1, 10}, SysctlKind::Text}, {"hw.model", {6, 2}, SysctlKind::Text},
    {"hw.ncpu", {6, 3}, SysctlKind::Int32},       {"hw.cpufrequency", {6, 15}, SysctlKind::Int64},
    {"hw.memsize", {6, 24}, SysctlKind::Int64},   {"hw.cpufamily", {6, 108}, SysctlKind::Int32},
};
} // namespace

const SysctlEntry* findSysctl(std::string_view name)
{
    auto it = std::ranges::find(kEntries, name, &SysctlEntry::name);
    return it == std::end(kEntries) ? nullptr : &*it;
}

const SysctlEntry* findSysctl(std::span<const std::int32_t> address)
{
    // std::ranges::equal also compares lengths, so an address must have exactly two numbers to
    // match; a longer or shorter span finds nothing.
    auto it =
        std::ranges::find_if(kEntries, [&](const SysctlEntry& e) { return std::ranges::equal(e.address, address); });
    return it == std::end(kEntries) ? nullptr : &*it;
}

std::vector<std::uint8_t> encodeSysctl(std::int64_t value, SysctlKind kind)
{
    const std::size_t width = kind == SysctlKind::Int64 ? 8 : 4;
    std::vector<std::uint8_t> bytes(width);
    const auto bits = static_cast<std::uint64_t>(value);
    // Byte i takes bits 8i to 8i+7, lowest first; an Int32 keeps only the low four bytes, so -1
    // gives FF FF FF FF.
    for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

std::vector<std::uint8_t> encodeSysctl(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The NUL is part of the result, so "abc" yields four bytes.
    bytes.push_back(0);
    return bytes;
}

} // namespace zelvanto::machine
