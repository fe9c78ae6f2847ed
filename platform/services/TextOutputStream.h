#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class FolderItem;

// A text file written line by line, as UTF-8 bytes unchanged. The lines go to a temporary file in
// the same folder, which takes the item's place only when Close succeeds: a failure part-way (a full
// disk) leaves no file behind, and a file that was there as it was.
class TextOutputStream {
public:
    // nullptr when the file cannot be created there, or is there and may not be written.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
    // Without a successful Close the temporary file is removed and the item left as it was.
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // What WriteLine puts after each line; the platform's line ending by default.
    std::string Delimiter = "\n";

    void Write(std::string_view text);
    void WriteLine(std::string_view line);
    // False when any write, the closing or the move into place failed.
    bool Close();

private:
    TextOutputStream(int fd, std::filesystem::path temporary, std::filesystem::path target);
    void Discard();

    int fd_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
    bool failed_ = false;
};
