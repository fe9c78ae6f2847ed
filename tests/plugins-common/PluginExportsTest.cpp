// The built plug-in libraries, as the host finds them in the bundle.
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FakeHost.h"

namespace {

const char* const kLibraries[] = {"Corvalin", "Tormelin", "Halvoric"};

std::string LibraryPath(const char* name)
{
    const char* bundle = std::getenv("ZELVANTO_BUNDLE");
    return std::string(bundle != nullptr ? bundle : "Zelvanto.app") + "/Contents/PlugIns/" + name + ".so";
}

// Names of the global and weak symbols the library defines in its dynamic symbol table.
std::set<std::string> ExportedSymbols(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0
        || image[EI_CLASS] != ELFCLASS64) {
        ADD_FAILURE() << path << " is no 64-bit ELF file";
        return names;
    }
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    if (header->e_shoff + std::size_t {header->e_shnum} * sizeof(Elf64_Shdr) > image.size()) {
        ADD_FAILURE() << path << ": section table outside the file";
        return names;
    }
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (int s = 0; s < header->e_shnum; ++s) {
        if (sections[s].sh_type != SHT_DYNSYM || sections[s].sh_link >= header->e_shnum)
            continue;
        const Elf64_Shdr& strings = sections[sections[s].sh_link];
        if (sections[s].sh_offset + sections[s].sh_size > image.size() || strings.sh_offset + strings.sh_size > image.size()) {
            ADD_FAILURE() << path << ": symbol table outside the file";
            return names;
        }
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[s].sh_offset);
        const std::size_t count = sections[s].sh_size / sizeof(Elf64_Sym);
        for (std::size_t i = 0; i < count; ++i) {
            const int binding = ELF64_ST_BIND(symbols[i].st_info);
            if (symbols[i].st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)
                || symbols[i].st_name >= strings.sh_size)
                continue;
            names.insert(image.data() + strings.sh_offset + symbols[i].st_name);
        }
    }
    return names;
}

TEST(PluginExports, EachLibraryExportsOnlyItsEntry)
{
    for (const char* name : kLibraries)
        EXPECT_EQ(ExportedSymbols(LibraryPath(name)), std::set<std::string> {"REALPluginMain"}) << name;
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
