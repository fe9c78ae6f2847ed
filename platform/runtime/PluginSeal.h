#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A bundle folder's record of its libraries (the plug-ins, the modules), written by the build next to
// them: each library's file name, size and SHA-256, a line each ("<name> <size> <sha256 in lower-case
// hex>"). A library is checked against it before it is loaded: the system loader trusts what it maps,
// and a damaged library can crash it (a truncated file faults, a scribbled dynamic section trips its
// assertions). A line that cannot be read costs only its own record.
struct PluginSeal {
    static constexpr char kFileName[] = "Seal.txt";

    struct Record {
        std::string name;
        std::uintmax_t size = 0;
        std::string sha256;
    };
    std::vector<Record> records;
    // The lines that gave no record, for the log: "line 3: <why>".
    std::vector<std::string> unreadable;

    // nullopt when the file is missing, cannot be read whole, or is too large for a seal.
    static std::optional<PluginSeal> Read(const std::filesystem::path& file);

    // The record of a library's file name; nullptr when it has none.
    const Record* Find(std::string_view name) const;
};
