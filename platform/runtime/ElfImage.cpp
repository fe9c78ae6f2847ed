#include "ElfImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include <elf.h>
#include <link.h>
#include <unistd.h>

// The linker's name for this program's own ELF header: the machine the libraries must be built for.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace ElfImage {
namespace {

Defect Incomplete(std::string reason) { return {Defect::Kind::Incomplete, "not a complete ELF file: " + reason}; }
Defect Foreign(std::string reason) { return {Defect::Kind::Foreign, "not a library of this machine: " + reason}; }

// All of [offset, offset + length) read, or false.
bool ReadAt(int fd, void* into, std::size_t length, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t got = pread(fd, bytes, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// offset + length within size, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

using Programs = std::vector<ElfW(Phdr)>;

// The load segment whose memory holds [address, address + length), of its file bytes when fromFile;
// nullptr when none does.
const ElfW(Phdr) * Holder(const Programs& programs, std::uint64_t address, std::uint64_t length, bool fromFile)
{
    for (const ElfW(Phdr) & program : programs) {
        if (program.p_type != PT_LOAD || address < program.p_vaddr) continue;
        if (Inside(address - program.p_vaddr, length, fromFile ? program.p_filesz : program.p_memsz)) return &program;
    }
    return nullptr;
}

// The headers whose contents the loader and the unwinder read in memory, at the address they give.
bool ReadInMemory(ElfW(Word) type)
{
    return type == PT_DYNAMIC || type == PT_TLS || type == PT_NOTE || type == PT_GNU_EH_FRAME ||
           type == PT_GNU_PROPERTY;
}

// The size entry that goes with an address entry of the dynamic section; DT_NULL for one without.
ElfW(Sxword) SizeTag(ElfW(Sxword) tag)
{
    switch (tag) {
    case DT_STRTAB: return DT_STRSZ;
    case DT_RELA: return DT_RELASZ;
    case DT_REL: return DT_RELSZ;
    case DT_JMPREL: return DT_PLTRELSZ;
    case DT_RELR: return DT_RELRSZ;
    case DT_INIT_ARRAY: return DT_INIT_ARRAYSZ;
    case DT_FINI_ARRAY: return DT_FINI_ARRAYSZ;
    case DT_PREINIT_ARRAY: return DT_PREINIT_ARRAYSZ;
    default: return DT_NULL;
    }
}

// Whether the entry's value is an address the loader follows.
bool IsAddress(ElfW(Sxword) tag)
{
    switch (tag) {
    case DT_STRTAB:
    case DT_SYMTAB:
    case DT_HASH:
    case DT_GNU_HASH:
    case DT_RELA:
    case DT_REL:
    case DT_JMPREL:
    case DT_RELR:
    case DT_INIT:
    case DT_FINI:
    case DT_INIT_ARRAY:
    case DT_FINI_ARRAY:
    case DT_PREINIT_ARRAY:
    case DT_PLTGOT:
    case DT_VERSYM:
    case DT_VERNEED:
    case DT_VERDEF: return true;
    default: return false;
    }
}

// Whether the entry's value is a string in the string table.
bool IsString(ElfW(Sxword) tag) { return tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH; }

// Calls each with every entry of the dynamic section at offset before its end (DT_NULL), read a
// piece at a time; false when it has no end within count entries or cannot be read.
template <class Each>
bool ForEachEntry(int fd, std::uint64_t offset, std::uint64_t count, Each each)
{
    ElfW(Dyn) piece[64];
    for (std::uint64_t read = 0; read < count;) {
        const std::uint64_t wanted = std::min<std::uint64_t>(count - read, std::size(piece));
        if (!ReadAt(fd, piece, wanted * sizeof(ElfW(Dyn)), offset + read * sizeof(ElfW(Dyn)))) return false;
        for (std::uint64_t i = 0; i < wanted; ++i) {
            if (piece[i].d_tag == DT_NULL) return true;
            each(piece[i]);
        }
        read += wanted;
    }
    return false;
}

// The loader walks the dynamic section to its end and follows its tables without a bound: each must
// lie in what it maps.
std::optional<Defect> CheckDynamic(int fd, const Programs& programs, const ElfW(Phdr) & dynamic)
{
    const ElfW(Phdr)* holder = Holder(programs, dynamic.p_vaddr, dynamic.p_filesz, true);
    if (!holder) return Incomplete("its dynamic section lies outside its segments");
    // What the loader reads there: the file bytes of the segment that holds it.
    const std::uint64_t offset = holder->p_offset + (dynamic.p_vaddr - holder->p_vaddr);
    const std::uint64_t count = dynamic.p_filesz / sizeof(ElfW(Dyn));
    // The values the checks need, the last of each tag as the loader takes it.
    std::map<ElfW(Sxword), std::uint64_t> values;
    if (!ForEachEntry(fd, offset, count, [&](const ElfW(Dyn) & entry) { values[entry.d_tag] = entry.d_un.d_val; }))
        return Incomplete("its dynamic section has no end");
    if (!values.count(DT_STRTAB) || !values.count(DT_SYMTAB))
        return Incomplete("its dynamic section names no string or symbol table");
    const auto value = [&](ElfW(Sxword) tag, std::uint64_t otherwise) {
        const auto found = values.find(tag);
        return found == values.end() ? otherwise : found->second;
    };
    std::optional<Defect> defect;
    ForEachEntry(fd, offset, count, [&](const ElfW(Dyn) & entry) {
        if (defect) return;
        if (IsAddress(entry.d_tag) && !Holder(programs, entry.d_un.d_ptr, value(SizeTag(entry.d_tag), 1), false))
            defect = Incomplete("its dynamic entry " + std::to_string(entry.d_tag) + " points outside its segments");
        else if (IsString(entry.d_tag) && entry.d_un.d_val >= value(DT_STRSZ, 0))
            defect = Incomplete("its dynamic entry " + std::to_string(entry.d_tag) + " names no string of its table");
    });
    return defect;
}

} // namespace

std::optional<Defect> Check(int fd, std::uint64_t size)
{
    ElfW(Ehdr) header{};
    if (size < sizeof header) return Incomplete(std::to_string(size) + " bytes, shorter than an ELF header");
    if (!ReadAt(fd, &header, sizeof header, 0)) return Incomplete("its header cannot be read");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return Incomplete("no ELF header");
    const ElfW(Ehdr)& own = __ehdr_start;
    if (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || header.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        header.e_machine != own.e_machine)
        return Foreign("class " + std::to_string(header.e_ident[EI_CLASS]) + ", byte order " +
                       std::to_string(header.e_ident[EI_DATA]) + ", machine " + std::to_string(header.e_machine));
    if (header.e_type != ET_DYN) return Foreign("ELF type " + std::to_string(header.e_type) + ", no shared object");
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return Incomplete("no usable program header table");
    const std::uint64_t tableBytes = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Inside(header.e_phoff, tableBytes, size))
        return Incomplete("its program headers end past its " + std::to_string(size) + " bytes");
    std::vector<ElfW(Phdr)> programs(header.e_phnum);
    if (!ReadAt(fd, programs.data(), tableBytes, header.e_phoff))
        return Incomplete("its program headers cannot be read");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const ElfW(Phdr)& program = programs[i];
        if (!Inside(program.p_offset, program.p_filesz, size))
            return Incomplete("segment " + std::to_string(i) + " ends at byte " +
                              std::to_string(program.p_offset + program.p_filesz) + ", past its " +
                              std::to_string(size) + " bytes");
        if (program.p_type == PT_LOAD && program.p_filesz > program.p_memsz)
            return Incomplete("segment " + std::to_string(i) + " holds more file bytes than memory");
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const ElfW(Phdr)& program = programs[i];
        if (program.p_type == PT_DYNAMIC || !ReadInMemory(program.p_type) || program.p_filesz == 0) continue;
        if (!Holder(programs, program.p_vaddr, program.p_filesz, true))
            return Incomplete("segment " + std::to_string(i) + " lies outside its load segments");
    }
    const auto dynamic = std::find_if(programs.begin(), programs.end(),
                                      [](const ElfW(Phdr) & program) { return program.p_type == PT_DYNAMIC; });
    if (dynamic != programs.end()) return CheckDynamic(fd, programs, *dynamic);
    return std::nullopt;
}

} // namespace ElfImage
