// Readers of the text files Linux describes itself in. They take whatever the file holds and
// never throw: a line they cannot read is skipped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zelvanto::machine {

// "key : value" lines of /proc/cpuinfo, first processor only.
std::map<std::string, std::string, std::less<>> parseCpuInfo(std::string_view text);

// The nominal clock from the model name ("... @ 2.30GHz"), else the current "cpu MHz"; in hertz.
std::optional<double> clockFromCpuInfo(const std::map<std::string, std::string, std::less<>>& cpu);

// /proc/meminfo in bytes, keyed by field name ("MemFree").
std::map<std::string, std::uint64_t, std::less<>> parseMeminfo(std::string_view text);

// os-release KEY=value lines, quotes removed.
std::map<std::string, std::string, std::less<>> parseOsRelease(std::string_view text);

// The full name in a passwd GECOS field: the text before the first comma.
std::string fullNameFromGecos(std::string_view gecos);

} // namespace zelvanto::machine
