#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Whether a file is a shared library the system loader can map on this machine without reading past
// its end: the loader trusts the headers it is given, and a library cut short faults (SIGBUS) when a
// segment beyond the end is touched, long after dlopen returned.
namespace ElfImage {

struct Defect {
    enum class Kind { Incomplete, Foreign };
    Kind kind;          // Incomplete: cut short or no ELF file; Foreign: another machine's or no library
    std::string reason; // for the log
};

// Reads the file header, program headers and dynamic section of the file open as fd, whose size is
// size: of the same class, byte order and machine as this program, a shared object, every program
// header and segment inside the file, and what the loader reads in memory (the dynamic section and
// the tables it names, notes, thread-local data, unwind tables) inside the segments it maps. Nothing
// when it is.
std::optional<Defect> Check(int fd, std::uint64_t size);

} // namespace ElfImage
