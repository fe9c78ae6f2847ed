/*
 * Parses /proc/cpuinfo, /proc/meminfo, os-release text and passwd GECOS fields, one line at a time
 * through forEachLine. A line a parser cannot read is skipped, and the map parsers keep the first
 * value of a repeated key because they insert with emplace. clockFromCpuInfo reads the map that
 * parseCpuInfo returns.
 */
#include "LinuxText.h"

#include "runtime/TextToolkit.h"

namespace zelvanto::machine {

namespace {
// Ends only because TakeLine removes each line it hands to f from text.
template <typename F>
void forEachLine(std::string_view text, F&& f)
{
    while (!text.empty()) f(Text::TakeLine(text, Text::LineBreaks::LineFeed));
}
} // namespace

std::map<std::string, std::string, std::less<>> parseCpuInfo(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> fields;
    bool done = false;
    forEachLine(text, [&](std::string_view line) {
        if (done) return;
        if (Text::Trim(line).empty()) {
            // Blank lines before any field are skipped; the first blank line after a field stops
            // all further input, so later processors' blocks are never read.
            done = !fields.empty(); // a blank line ends the first processor's block
            return;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        // Keys and values are trimmed, because cpuinfo pads keys with tabs ("model name\t: ...").
        fields.emplace(std::string(Text::Trim(line.substr(0, colon))), std::string(Text::Trim(line.substr(colon + 1))));
    });
    return fields;
}

namespace {
// A clock figure that is the whole text and a plausible clock.
std::optional<double> clockNumber(std::string_view text)
{
    const std::optional<double> value = Text::WholeNumber<double>(Text::Trim(text));
    // !(*value > 0) also rejects NaN; the 1e15 bound applies to the figure before the unit factor.
    if (!value || !(*value > 0) || *value > 1e15) return std::nullopt;
    return value;
}
} // namespace

std::optional<double> clockFromCpuInfo(const std::map<std::string, std::string, std::less<>>& cpu)
{
    if (auto it = cpu.find("model name"); it != cpu.end()) {
        std::string_view name = it->second;
        const auto at = name.rfind('@');
        if (at != std::string_view::npos) {
            std::string_view rest = Text::Trim(name.substr(at + 1));
            // Both units are three characters, so one substr strips either; e.g. "Some CPU @
            // 2.30GHz" leaves "2.30" and gives 2.3e9.
            for (auto [unit, factor] : {std::pair{"GHz", 1e9}, std::pair{"MHz", 1e6}}) {
                if (rest.ends_with(unit))
                    if (auto v = clockNumber(rest.substr(0, rest.size() - 3))) return *v * factor;
            }
        }
    }
    if (auto it = cpu.find("cpu MHz"); it != cpu.end())
        if (auto v = clockNumber(it->second)) return *v * 1e6;
    return std::nullopt;
}

std::map<std::string, std::uint64_t, std::less<>> parseMeminfo(std::string_view text)
{
    std::map<std::string, std::uint64_t, std::less<>> fields;
    forEachLine(text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view value = Text::Trim(line.substr(colon + 1));
        std::uint64_t factor = 1;
        if (value.ends_with("kB")) {
            factor = 1024;
            value = Text::Trim(value.substr(0, value.size() - 2));
        }
        const auto number = Text::WholeNumber<std::uint64_t>(value);
        // Drops a value whose byte count would overflow; e.g. "MemFree: 123 kB" stores 125952, and
        // a line without kB keeps its number unchanged.
        if (!number || *number > UINT64_MAX / factor) return;
        fields.emplace(std::string(Text::Trim(line.substr(0, colon))), *number * factor);
    });
    return fields;
}

std::map<std::string, std::string, std::less<>> parseOsRelease(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> fields;
    forEachLine(text, [&](std::string_view line) {
        line = Text::Trim(line);
        const auto eq = line.find('=');
        if (line.starts_with('#') || eq == std::string_view::npos || eq == 0) return;
        std::string_view value = line.substr(eq + 1);
        // Quotes are removed only when both ends hold the same quote character. A backslash is
        // then dropped and the next character kept, so NAME="A \"B\"" gives A "B".
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped += value[i];
        }
        fields.emplace(std::string(line.substr(0, eq)), std::move(unescaped));
    });
    return fields;
}

std::string fullNameFromGecos(std::string_view gecos)
{
    // With no comma, find gives npos and the whole field is kept; "Build Account,Room 12" gives
    // "Build Account".
    return std::string(Text::Trim(gecos.substr(0, gecos.find(','))));
}

} // namespace zelvanto::machine
