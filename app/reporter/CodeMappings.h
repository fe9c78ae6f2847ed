#pragma once

#include <cstddef>
#include <string_view>

// This process's executable mappings, the lines of /proc/self/maps that hold code, read into buffer
// with plain system calls; "" when they cannot be read. What makes raw return addresses readable
// once the process is gone.
std::string_view CodeMappings(char* buffer, std::size_t size) noexcept;
