#include "TextOutputStream.h"

#include "FolderItem.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file)
{
    if (file.Directory()) return nullptr;
    const std::filesystem::path& target = file.Path();
    // The move into place would replace a file the user may not write: it stays as it is.
    std::error_code error;
    if (std::filesystem::exists(target, error) && ::access(target.c_str(), W_OK) != 0) return nullptr;
    // Beside the target, so that the move into place is a rename within one file system; short, so
    // that any name the file system takes for the target can be saved.
    std::string pattern = (target.parent_path() / ".zelvanto-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(fd, pattern, target));
}

TextOutputStream::TextOutputStream(int fd, std::filesystem::path temporary, std::filesystem::path target)
    : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target))
{
}

TextOutputStream::~TextOutputStream() { Discard(); }

void TextOutputStream::Write(std::string_view text)
{
    while (!failed_ && !text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) failed_ = true;
        else text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TextOutputStream::WriteLine(std::string_view line)
{
    Write(line);
    Write(Delimiter);
}

bool TextOutputStream::Close()
{
    if (fd_ < 0) return false;
    // The data is on the disk before the name points at it.
    const bool written = !failed_ && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!written || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void TextOutputStream::Discard()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}
