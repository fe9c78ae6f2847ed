// The sysctl names this machine answers, with the numeric address each converts to.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvanto::machine {

enum class SysctlKind { Int32, Int64, Text };

struct SysctlEntry {
    std::string_view name;
    std::array<std::int32_t, 2> address;
    SysctlKind kind;
};

const SysctlEntry* findSysctl(std::string_view name);
const SysctlEntry* findSysctl(std::span<const std::int32_t> address);

// The raw bytes of a value: integers little-endian in the entry's width, text NUL-terminated.
std::vector<std::uint8_t> encodeSysctl(std::int64_t value, SysctlKind kind);
std::vector<std::uint8_t> encodeSysctl(const std::string& text);

} // namespace zelvanto::machine
