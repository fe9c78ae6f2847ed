#include "RegularFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile RegularFile::Read(const std::filesystem::path& file, std::size_t maxBytes)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        RegularFile result;
        result.error = errno;
        return result;
    }
    RegularFile result = Read(fd, maxBytes);
    ::close(fd);
    return result;
}

RegularFile RegularFile::Read(int descriptor, std::size_t maxBytes)
{
    RegularFile result;
    const auto ended = [&](Status status, int error = 0) {
        result.status = status;
        result.error = error;
        if (status != Status::Read) result.text.clear();
        return std::move(result);
    };
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return ended(Status::CannotRead, errno);
    if (S_ISDIR(info.st_mode)) return ended(Status::Folder);
    if (!S_ISREG(info.st_mode)) return ended(Status::NotRegular);
    char piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ended(Status::CannotRead, errno);
        if (got == 0) return ended(Status::Read);
        result.text.append(piece, static_cast<std::size_t>(got));
        if (result.text.size() > maxBytes) return ended(Status::TooLarge);
    }
}
