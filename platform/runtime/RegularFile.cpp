/*
 * Reads files through POSIX calls, and only after fstat shows that they are regular, so
 * directories, pipes and devices are reported by status instead of being read. OpenRegular hands
 * back the descriptor and size for callers that read on their own. Read opens and classifies the
 * file, then drains it through ReadToEnd in 64 KiB pieces.
 */
#include "RegularFile.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What an open descriptor is: Read for a regular file (its size in *size), else why it is not read.
RegularFile::Status KindOf(int fd, int& error, std::uint64_t* size = nullptr)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        return RegularFile::Status::CannotRead;
    }
    if (S_ISDIR(info.st_mode)) return RegularFile::Status::Folder;
    if (!S_ISREG(info.st_mode)) return RegularFile::Status::NotRegular;
    // size is filled in only for a regular file.
    if (size) *size = static_cast<std::uint64_t>(info.st_size);
    return RegularFile::Status::Read;
}

} // namespace

RegularFile::Open RegularFile::OpenRegular(const std::filesystem::path& file)
{
    Open open;
    // A failed open leaves status at its CannotOpen default, with errno in error.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        open.error = errno;
        return open;
    }
    Descriptor opened(fd);
    open.status = KindOf(fd, open.error, &open.size);
    // Only a regular file's descriptor is moved into the result; otherwise it stays in opened.
    if (open.status == Status::Read) open.fd = std::move(opened);
    return open;
}

RegularFile RegularFile::Read(const std::filesystem::path& file, std::size_t maxBytes)
{
    const Open open = OpenRegular(file);
    if (!open.fd) {
        RegularFile result;
        result.status = open.status;
        result.error = open.error;
        return result;
    }
    return ReadToEnd(open.fd.get(), maxBytes);
}

RegularFile RegularFile::Read(int descriptor, std::size_t maxBytes)
{
    RegularFile result;
    result.status = KindOf(descriptor, result.error);
    if (result.status != Status::Read) return result;
    return ReadToEnd(descriptor, maxBytes);
}

RegularFile RegularFile::ReadToEnd(int descriptor, std::size_t maxBytes)
{
    RegularFile result;
    const auto ended = [&](Status status, int error = 0) {
        result.status = status;
        result.error = error;
        // On any failure the partial text is dropped, so text is only non-empty with Read.
        if (status != Status::Read) result.text.clear();
        return std::move(result);
    };
    char piece[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor, piece, sizeof piece);
        // An interrupted read is retried rather than reported.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return ended(Status::CannotRead, errno);
        if (got == 0) return ended(Status::Read);
        result.text.append(piece, static_cast<std::size_t>(got));
        // The limit is checked after each piece. With maxBytes 65536, a 65536-byte file ends as
        // Read on the following zero-length read, while a 65537-byte file gets TooLarge after the
        // second piece.
        if (result.text.size() > maxBytes) return ended(Status::TooLarge);
    }
}
