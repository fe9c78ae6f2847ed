#pragma once

#include <cerrno>
#include <string_view>
#include <unistd.h>

// Writes the whole text, retrying after a signal; a full pipe or a closed stream loses the rest.
// Plain system calls only: the crash path uses it.
inline void WriteAll(int fd, std::string_view text) noexcept
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}
