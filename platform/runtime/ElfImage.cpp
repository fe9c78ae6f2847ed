#include "ElfImage.h"

#include <cerrno>
#include <cstring>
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
    }
    return std::nullopt;
}

} // namespace ElfImage
