#include "TextOutputStream.h"

#include "FolderItem.h"

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file)
{
    if (file.Directory()) return nullptr;
    std::ofstream stream(file.Path(), std::ios::binary | std::ios::trunc);
    if (!stream) return nullptr;
    return std::unique_ptr<TextOutputStream>(new TextOutputStream(std::move(stream)));
}

void TextOutputStream::Write(std::string_view text) { stream_.write(text.data(), static_cast<std::streamsize>(text.size())); }

void TextOutputStream::WriteLine(std::string_view line)
{
    Write(line);
    Write(Delimiter);
}

bool TextOutputStream::Close()
{
    if (!stream_.is_open()) return false;
    stream_.close();
    return !stream_.fail();
}
