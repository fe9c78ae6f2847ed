#pragma once

#include "runtime/Ref.h"

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

class FolderItem;

// A text file written line by line, as UTF-8 bytes unchanged.
class TextOutputStream {
public:
    // A new, empty file in place of whatever the item held; nullptr when it cannot be created.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);

    // What WriteLine puts after each line; the platform's line ending by default.
    std::string Delimiter = "\n";

    void Write(std::string_view text);
    void WriteLine(std::string_view line);
    // False when any write, or the closing, failed (a full disk, a lost volume).
    bool Close();

private:
    explicit TextOutputStream(std::ofstream stream) : stream_(std::move(stream)) {}
    std::ofstream stream_;
};
