#pragma once

#include "Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

// A file's bytes read with plain reads. Opened without blocking, and read only when it is a regular
// file, so a named pipe or a device where a file is expected cannot hold the caller; no more than
// maxBytes and one piece past them are read.
struct RegularFile {
    enum class Status { Read, CannotOpen, CannotRead, Folder, NotRegular, TooLarge };
    Status status = Status::CannotOpen;
    int error = 0;    // errno with CannotOpen and CannotRead
    std::string text; // with Read

    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    static RegularFile Read(const std::filesystem::path& file, std::size_t maxBytes);

    // The file open for reading in the same way, for callers that go on through the descriptor.
    struct Open {
        Descriptor fd;                      // close-on-exec; not open when status is not Read
        Status status = Status::CannotOpen; // Read when open, else why not
        int error = 0;                      // errno with CannotOpen and CannotRead
        std::uint64_t size = 0;             // when open
    };
    static Open OpenRegular(const std::filesystem::path& file);

    // The same from a descriptor the caller opened (without blocking) and keeps.
    static RegularFile Read(int descriptor, std::size_t maxBytes);

private:
    static RegularFile ReadToEnd(int descriptor, std::size_t maxBytes);
};
