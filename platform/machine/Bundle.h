// A Mac bundle folder: Contents/Info.plist (XML or binary) and the main executable it names.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zelvanto::machine {

class Bundle {
public:
    // nullopt when the folder is no bundle: not a folder on the Mac's disk, or no readable Info.plist
    // dictionary there.
    static std::optional<Bundle> open(const std::filesystem::path& folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::optional<std::string> identifier() const;

    // Contents/MacOS/<CFBundleExecutable>, as named, when it leads to something on the Mac's disk.
    // A name with "/", or "." or "..", is refused, so a bundle cannot point outside itself by name;
    // links on the way lead where they would on the Mac (openOnDisk), never off the disk. Whoever
    // opens the file opens it with openOnDisk as well.
    std::optional<std::filesystem::path> executable() const;

private:
    Bundle(std::filesystem::path folder, std::map<std::string, std::string> strings);

    std::filesystem::path folder_;
    std::map<std::string, std::string> strings_; // the Info.plist string values we use
};

} // namespace zelvanto::machine
