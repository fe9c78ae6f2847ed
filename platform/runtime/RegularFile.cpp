#include "RegularFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::Open RegularFile::OpenRegular(const std::filesystem::path& file)
{
    Open open;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        open.error = errno;
        return open;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        open.status = Status::CannotRead;
        open.error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        open.status = Status::Folder;
    } else if (!S_ISREG(info.st_mode)) {
        open.status = Status::NotRegular;
    } else {
        open.fd = fd;
        open.status = Status::Read;
        open.size = static_cast<std::uint64_t>(info.st_size);
        return open;
    }
    ::close(fd);
    return open;
}

RegularFile RegularFile::Read(const std::filesystem::path& file, std::size_t maxBytes)
{
    RegularFile result;
    const Open open = OpenRegular(file);
    result.status = open.status;
    result.error = open.error;
    if (open.fd < 0) return result;
    const auto ended = [&](Status status, int error = 0) {
        ::close(open.fd);
        result.status = status;
        result.error = error;
        if (status != Status::Read) result.text.clear();
        return std::move(result);
    };
    char piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(open.fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ended(Status::CannotRead, errno);
        if (got == 0) return ended(Status::Read);
        result.text.append(piece, static_cast<std::size_t>(got));
        if (result.text.size() > maxBytes) return ended(Status::TooLarge);
    }
}
