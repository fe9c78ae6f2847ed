// The built plug-in libraries, as the host finds them in the bundle.
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "TestPaths.h"

namespace {

const char* const kLibraries[] = {"Corvalin", "Tormelin", "Halvoric"};

std::string LibraryPath(const char* name)
{
    return (TestPaths::Bundle() / "Contents/PlugIns" / (std::string(name) + ".so")).string();
}

// The file's bytes and its section headers; fails the test for a file that is no 64-bit ELF or whose
// section table lies outside it (then no sections).
struct ElfImage {
    std::vector<char> bytes;
    const Elf64_Shdr* sections = nullptr;
    int count = 0;

    explicit ElfImage(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
            bytes[EI_CLASS] != ELFCLASS64) {
            ADD_FAILURE() << path << " is no 64-bit ELF file";
            return;
        }
        const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
        if (header->e_shoff + std::size_t{header->e_shnum} * sizeof(Elf64_Shdr) > bytes.size()) {
            ADD_FAILURE() << path << ": section table outside the file";
            return;
        }
        sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
        count = header->e_shnum;
    }

    bool Inside(const Elf64_Shdr& section) const { return section.sh_offset + section.sh_size <= bytes.size(); }
    // The NUL-ended text at offset in the string section, or "" outside it.
    std::string Text(const Elf64_Shdr& strings, std::size_t offset) const
    {
        if (!Inside(strings) || offset >= strings.sh_size) return {};
        const char* start = bytes.data() + strings.sh_offset + offset;
        return std::string(start, strnlen(start, strings.sh_size - offset));
    }
};

// Names of the global and weak symbols the library defines in its dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& path)
{
    const ElfImage image(path);
    std::set<std::string> names;
    for (int s = 0; s < image.count; ++s) {
        const Elf64_Shdr& table = image.sections[s];
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= static_cast<Elf64_Word>(image.count)) continue;
        const Elf64_Shdr& strings = image.sections[table.sh_link];
        if (!image.Inside(table) || !image.Inside(strings)) {
            ADD_FAILURE() << path << ": symbol table outside the file";
            return names;
        }
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.bytes.data() + table.sh_offset);
        const std::size_t count = table.sh_size / sizeof(Elf64_Sym);
        for (std::size_t i = 0; i < count; ++i) {
            const int binding = ELF64_ST_BIND(symbols[i].st_info);
            if (symbols[i].st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                symbols[i].st_name >= strings.sh_size)
                continue;
            names.insert(image.Text(strings, symbols[i].st_name));
        }
    }
    return names;
}

// The names of the file's sections, and the file its debug link names ("" without one).
struct Sections {
    std::set<std::string> names;
    std::string debugLink;
};

Sections SectionsOf(const std::string& path)
{
    const ElfImage image(path);
    Sections found;
    if (image.count == 0) return found;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.bytes.data());
    if (header->e_shstrndx >= image.count) return found;
    const Elf64_Shdr& names = image.sections[header->e_shstrndx];
    for (int s = 0; s < image.count; ++s) {
        const std::string name = image.Text(names, image.sections[s].sh_name);
        found.names.insert(name);
        if (name == ".gnu_debuglink") found.debugLink = image.Text(image.sections[s], 0);
    }
    return found;
}

TEST(PluginExports, EachLibraryExportsOnlyItsEntry)
{
    for (const char* name : kLibraries)
        EXPECT_EQ(ExportedSymbols(LibraryPath(name)), std::set<std::string>{"REALPluginMain"}) << name;
}

// The seal hashes each library at every start, so the bundle holds them without their debug
// information. That is in the file each one's debug link names, in .debug/ beside it, where gdb and
// the sanitizers' symbolizer look; the symbol table stays, so a stack names functions without it.
TEST(PluginExports, EachLibraryLeavesItsDebugInformationToTheFileItsDebugLinkNames)
{
    for (const char* name : kLibraries) {
        SCOPED_TRACE(name);
        const Sections library = SectionsOf(LibraryPath(name));
        EXPECT_FALSE(library.names.contains(".debug_info"));
        EXPECT_TRUE(library.names.contains(".symtab"));
        ASSERT_EQ(library.debugLink, std::string(name) + ".so.debug");
        const std::filesystem::path debugFile =
            std::filesystem::path(LibraryPath(name)).parent_path() / ".debug" / library.debugLink;
        EXPECT_TRUE(SectionsOf(debugFile.string()).names.contains(".debug_info"));
    }
}

TEST(PluginExports, TheLibrariesLoadTogetherEachWithItsOwnState)
{
    FakeHost host(2013.03);
    for (const char* name : kLibraries) {
        void* library = dlopen(LibraryPath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto entry = reinterpret_cast<REALPluginMainProc>(dlsym(library, "REALPluginMain"));
        ASSERT_NE(entry, nullptr) << name;
        entry(FakeHost::resolver());
        EXPECT_EQ(host.announcedLayout(), 12) << name;
    }
    // No library found the version in another's cache.
    EXPECT_EQ(host.lookups("REALGetRBVersion"), 3);
    EXPECT_TRUE(host.referencesBalanced());
}

} // namespace
