#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names a crashed process's raw return addresses in the report process, from the crashed process's
// code mappings and the symbol tables of the files mapped there, as the C library's
// backtrace_symbols names them in a running process: "file(symbol+0x1f) [0x7f…]", or
// "file(+0x2a40) [0x7f…]" relative to the file's load address where no symbol covers the address.
// The crashed process itself does none of this: it needs the loader's lock and memory.
namespace FrameNames {

// A line of /proc/<pid>/maps: the addresses it maps, from where in which file.
struct Mapping {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    std::string path; // "" for anonymous memory
};

// nullopt for a line that is no such line.
std::optional<Mapping> ParseMapping(std::string_view line);

// "[0x…]" as the address; nullopt for any other line.
std::optional<std::uint64_t> RawAddress(std::string_view frame);

// Each raw frame named; a frame already named, or whose address lies in no mapped file that can be
// read, stays as it is. Every file is read in bounded parts, and a damaged one names nothing.
std::vector<std::string> Name(const std::vector<std::string>& frames, const std::vector<std::string>& mappings);

} // namespace FrameNames
