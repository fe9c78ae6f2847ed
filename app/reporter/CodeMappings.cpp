#include "CodeMappings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::string_view CodeMappings(char* buffer, std::size_t size) noexcept
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::size_t kept = 0;
    std::size_t lineStart = 0;
    std::size_t used = 0;
    for (;;) {
        if (used == size) break; // a line longer than all the room: the rest is left out
        const ssize_t n = read(fd, buffer + used, size - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
        // Whole lines only: code lines move to the front, the rest is dropped.
        for (std::size_t at = lineStart; at < used; ++at) {
            if (buffer[at] != '\n') continue;
            const std::string_view line(buffer + lineStart, at + 1 - lineStart);
            if (line.find(" r-xp ") != std::string_view::npos) {
                std::memmove(buffer + kept, line.data(), line.size());
                kept += line.size();
            }
            lineStart = at + 1;
        }
        std::memmove(buffer + kept, buffer + lineStart, used - lineStart);
        used = kept + (used - lineStart);
        lineStart = kept;
    }
    close(fd);
    return {buffer, kept};
}
