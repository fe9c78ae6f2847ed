#pragma once

#include "PluginFailure.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The bundle's record of its plug-ins, written by the build next to them: each library's file name,
// size and SHA-256, a line each ("<name> <size> <sha256 in lower-case hex>"). A library is checked
// against it before it is loaded: the system loader trusts what it maps, and a damaged library can
// crash it (a truncated file faults, a scribbled dynamic section trips its assertions).
struct PluginSeal {
    static constexpr char kFileName[] = "Seal.txt";

    struct Record {
        std::string name;
        std::uintmax_t size = 0;
        std::string sha256;
    };
    std::vector<Record> records;

    // nullopt when the file is missing, unreadable or not such a record.
    static std::optional<PluginSeal> Read(const std::filesystem::path& file);

    // Why a library may not be loaded: Damaged or NotInSeal, and the text for the log.
    struct Refusal {
        PluginFailure failure;
        std::string error; // "damaged: ...", "not in the bundle's seal"
    };
    // Nothing when the library matches its record.
    std::optional<Refusal> Check(const std::filesystem::path& library) const;

    // The SHA-256 of a file's bytes in lower-case hex; empty when it cannot be read.
    static std::string FileSha256(const std::filesystem::path& file);
};
