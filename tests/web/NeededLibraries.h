#pragma once
// The shared libraries a 64-bit ELF file needs (DT_NEEDED), and with them everything those need in
// turn, found as the dynamic loader finds them: the file's run path, then the system's library folders.

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace NeededLibraries {

struct Dynamic {
    std::vector<std::string> needed;
    std::vector<std::string> runPath;
};

// What the file's dynamic section names; empty for a file that is no 64-bit ELF. Reads only the
// headers, the dynamic section and its string table: the engine's libraries are large.
inline Dynamic Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const auto read = [&](std::uint64_t offset, std::uint64_t size) {
        std::string bytes(size, '\0');
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) bytes.clear();
        in.clear();
        return bytes;
    };
    Dynamic result;
    Elf64_Ehdr header;
    const std::string head = read(0, sizeof header);
    if (head.size() != sizeof header) return result;
    std::memcpy(&header, head.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return result;
    const std::string sections = read(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr));
    const auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        if ((index + 1) * sizeof s <= sections.size()) std::memcpy(&s, sections.data() + index * sizeof s, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr stringSection = section(dynamic.sh_link);
        const std::string strings = read(stringSection.sh_offset, stringSection.sh_size);
        const auto text = [&](Elf64_Xword offset) {
            return offset < strings.size() ? std::string(strings.c_str() + offset) : std::string();
        };
        const std::string entries = read(dynamic.sh_offset, dynamic.sh_size);
        for (std::size_t at = 0; at + sizeof(Elf64_Dyn) <= entries.size(); at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, entries.data() + at, sizeof entry);
            if (entry.d_tag == DT_NEEDED) result.needed.push_back(text(entry.d_un.d_val));
            if (entry.d_tag == DT_RUNPATH || entry.d_tag == DT_RPATH) {
                const std::string paths = text(entry.d_un.d_val);
                for (std::size_t start = 0; start <= paths.size();) {
                    const std::size_t end = std::min(paths.find(':', start), paths.size());
                    std::string folder = paths.substr(start, end - start);
                    if (folder.starts_with("$ORIGIN")) folder = file.parent_path().string() + folder.substr(7);
                    if (!folder.empty()) result.runPath.push_back(folder);
                    start = end + 1;
                }
            }
        }
    }
    return result;
}

// Every library file's name that loading the file brings in, as ldd lists them.
inline std::set<std::string> All(const std::filesystem::path& file)
{
    static const std::vector<std::string> system = {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                                                    "/usr/lib", "/lib"};
    std::set<std::string> names;
    std::vector<std::filesystem::path> pending{file};
    while (!pending.empty()) {
        const Dynamic dynamic = Read(pending.back());
        pending.pop_back();
        for (const std::string& name : dynamic.needed) {
            if (!names.insert(name).second) continue;
            std::vector<std::string> folders = dynamic.runPath;
            folders.insert(folders.end(), system.begin(), system.end());
            for (const std::string& folder : folders) {
                const std::filesystem::path candidate = std::filesystem::path(folder) / name;
                if (std::filesystem::exists(candidate)) {
                    pending.push_back(candidate);
                    break;
                }
            }
        }
    }
    return names;
}

} // namespace NeededLibraries
