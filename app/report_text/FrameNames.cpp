/*
 * Names raw return addresses by reading the ELF files that the crashed process had mapped. Name
 * parses the maps lines and keeps only those with an absolute path. It turns each "[0x…]" frame
 * into a file offset and groups the frames by file. It then opens each file once as an ElfFile,
 * maps the offsets to link-time addresses through the PT_LOAD segments, and looks them all up in
 * one SymbolsAt call. Every read from an ElfFile is bounds-checked against the file's size, and a
 * file that fails a check names none of its frames.
 */
#include "FrameNames.h"

#include "runtime/TextToolkit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace FrameNames {
namespace {

constexpr std::size_t kMaxProgramHeaders = 4096;
constexpr std::size_t kSymbolsPerRead = 4096;
constexpr std::size_t kMaxNameBytes = 4096;
constexpr std::uint64_t kMaxTableBytes = 256 << 20; // a symbol table beyond this names nothing

std::optional<std::uint64_t> Hex(std::string_view text)
{
    // Parses plain hex digits only: "7f12a000" gives a value, while "0x10" stops at the 'x' and so
    // yields nullopt.
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The next field separated by blanks.
std::string_view Field(std::string_view& text)
{
    // For "  r-xp 00001000", the first call returns "r-xp" and leaves " 00001000" in text. Text of
    // only blanks empties text and returns "".
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(begin);
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t at)
{
    auto* out = static_cast<char*>(into);
    while (size > 0) {
        // pread may return fewer bytes than asked, so the loop keeps going. A return of 0 (end of
        // file) or an error fails the whole read.
        const ssize_t got = pread(fd, out, size, static_cast<off_t>(at));
        if (got <= 0) return false;
        out += got;
        at += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

struct Symbol {
    std::string name;
    std::uint64_t value = 0;
};

// One ELF file of this machine's class, open for its symbols; every offset it gives is checked
// against the file's size before it is read.
class ElfFile {
public:
    // O_NONBLOCK keeps the open from blocking if the path names a FIFO; the S_ISREG check then
    // rejects anything that is not a regular file.
    explicit ElfFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        struct stat status {};
        if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return;
        size_ = static_cast<std::uint64_t>(status.st_size);
        Elf64_Ehdr header{};
        if (!Read(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
            header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr) ||
            header.e_phnum > kMaxProgramHeaders)
            return;
        for (std::size_t i = 0; i < header.e_phnum; ++i) {
            Elf64_Phdr segment{};
            if (!Read(&segment, sizeof segment, header.e_phoff + i * sizeof segment)) return;
            // Only PT_LOAD segments are kept, because AddressOf and Base use nothing else.
            if (segment.p_type == PT_LOAD) loads_.push_back(segment);
        }
        if (header.e_shentsize == sizeof(Elf64_Shdr)) {
            for (std::size_t i = 0; i < header.e_shnum; ++i) {
                Elf64_Shdr section{};
                // A section header that cannot be read ends the list, but the headers read before
                // it are kept.
                if (!Read(&section, sizeof section, header.e_shoff + i * sizeof section)) break;
                sections_.push_back(section);
            }
        }
        // Without a loaded segment the file names nothing: AddressOf always returns nullopt.
        valid_ = !loads_.empty();
    }
    ~ElfFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // The link-time address of a file offset inside a loaded segment.
    std::optional<std::uint64_t> AddressOf(std::uint64_t fileOffset) const
    {
        if (!valid_) return std::nullopt;
        for (const Elf64_Phdr& segment : loads_) {
            // Written as a subtraction so that p_offset + p_filesz cannot overflow. With p_offset
            // 0x1000, p_filesz 0x2000 and p_vaddr 0x401000, offset 0x1a40 gives 0x401a40.
            if (fileOffset >= segment.p_offset && fileOffset - segment.p_offset < segment.p_filesz)
                return fileOffset - segment.p_offset + segment.p_vaddr;
        }
        return std::nullopt;
    }

    // Where the loader mapped the file's start, as a link-time address.
    std::uint64_t Base() const { return loads_.empty() ? 0 : loads_.front().p_vaddr & ~std::uint64_t{0xFFF}; }

    // For each address, the symbol whose extent holds it (the nearest below when several do), from
    // the symbol table and the dynamic one: one pass over each, however many addresses.
    std::vector<std::optional<Symbol>> SymbolsAt(const std::vector<std::uint64_t>& addresses) const
    {
        struct Best {
            Elf64_Sym symbol{};
            const Elf64_Shdr* strings = nullptr;
        };
        std::vector<Best> best(addresses.size());
        for (const Elf64_Shdr& table : sections_) {
            // Skips any section that is not a symbol table, that links to no existing section,
            // that has an unexpected entry size, or that is larger than the file or
            // kMaxTableBytes.
            if ((table.sh_type != SHT_SYMTAB && table.sh_type != SHT_DYNSYM) || table.sh_link >= sections_.size() ||
                table.sh_entsize != sizeof(Elf64_Sym) || table.sh_size > size_ || table.sh_size > kMaxTableBytes)
                continue;
            const std::size_t count = table.sh_size / sizeof(Elf64_Sym);
            std::vector<Elf64_Sym> symbols;
            for (std::size_t first = 0; first < count; first += kSymbolsPerRead) {
                // Reads at most kSymbolsPerRead entries at a time, so memory stays bounded; a
                // failed read stops only this table.
                symbols.resize(std::min(kSymbolsPerRead, count - first));
                if (!Read(symbols.data(), symbols.size() * sizeof(Elf64_Sym),
                          table.sh_offset + first * sizeof(Elf64_Sym)))
                    break;
                for (const Elf64_Sym& symbol : symbols) {
                    // Undefined, zero-valued, unnamed and thread-local symbols are skipped: none
                    // of them gives a usable code address.
                    if (symbol.st_shndx == SHN_UNDEF || symbol.st_value == 0 || symbol.st_name == 0 ||
                        ELF64_ST_TYPE(symbol.st_info) == STT_TLS)
                        continue;
                    for (std::size_t i = 0; i < addresses.size(); ++i) {
                        const std::uint64_t address = addresses[i];
                        if (symbol.st_value > address) continue;
                        // A sized symbol covers [value, value + size); a symbol of size 0 matches
                        // only its exact address.
                        const bool holds = symbol.st_size == 0 ? symbol.st_value == address
                                                               : address - symbol.st_value < symbol.st_size;
                        // A higher start replaces the current best, so the nearest symbol below
                        // wins. When two symbols start at the same address, the first one found is
                        // kept.
                        if (holds && (!best[i].strings || symbol.st_value > best[i].symbol.st_value))
                            best[i] = {symbol, &sections_[table.sh_link]};
                    }
                }
            }
        }
        std::vector<std::optional<Symbol>> found(addresses.size());
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (!best[i].strings) continue;
            std::string name = NameAt(*best[i].strings, best[i].symbol.st_name);
            // A name that cannot be read or is empty leaves that address without a symbol.
            if (!name.empty()) found[i] = Symbol{std::move(name), best[i].symbol.st_value};
        }
        return found;
    }

private:
    bool Read(void* into, std::size_t size, std::uint64_t at) const
    {
        // Checks at <= size_ first so that size_ - at cannot wrap; a read that would run past the
        // end of the file fails.
        return fd_ >= 0 && at <= size_ && size <= size_ - at && ReadAt(fd_, into, size, at);
    }

    std::string NameAt(const Elf64_Shdr& strings, std::uint64_t at) const
    {
        if (at >= strings.sh_size) return {};
        // Reads no more than kMaxNameBytes and no further than the end of the string section.
        // strlen then cuts the name at its first NUL.
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kMaxNameBytes, strings.sh_size - at));
        std::string name(room, '\0');
        if (!Read(name.data(), room, strings.sh_offset + at)) return {};
        name.resize(std::strlen(name.c_str()));
        return name;
    }

    int fd_;
    std::uint64_t size_ = 0;
    bool valid_ = false;
    std::vector<Elf64_Phdr> loads_;
    std::vector<Elf64_Shdr> sections_;
};

std::string HexText(std::uint64_t value)
{
    char text[24];
    // The # flag prints 0x1f as "0x1f" but prints zero as a bare "0". 24 bytes hold "0x" plus 16
    // digits and the terminator.
    std::snprintf(text, sizeof text, "%#llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::optional<Mapping> ParseMapping(std::string_view line)
{
    const std::string_view range = Field(line);
    const std::string_view permissions = Field(line);
    const std::string_view offset = Field(line);
    const std::string_view device = Field(line);
    const std::string_view inode = Field(line);
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos || permissions.size() != 4 || device.empty() || inode.empty())
        return std::nullopt;
    const auto start = Hex(range.substr(0, dash));
    const auto end = Hex(range.substr(dash + 1));
    const auto at = Hex(offset);
    // A range whose end is not above its start is rejected, as is any field that is not hex.
    if (!start || !end || !at || *end <= *start) return std::nullopt;
    // The path is everything after the inode, with leading blanks skipped, so a path that contains
    // spaces stays whole.
    const std::size_t path = line.find_first_not_of(' ');
    return Mapping{*start, *end, *at, path == std::string_view::npos ? std::string() : std::string(line.substr(path))};
}

std::optional<std::uint64_t> RawAddress(std::string_view frame)
{
    if (!frame.starts_with("[0x") || !frame.ends_with(']')) return std::nullopt;
    // Strips "[0x" and "]": "[0x7f12]" gives 0x7f12, and "[0x]" gives nullopt.
    return Hex(frame.substr(3, frame.size() - 4));
}

std::vector<std::string> Name(const std::vector<std::string>& frames, const std::vector<std::string>& mappings)
{
    std::vector<Mapping> code;
    for (const std::string& line : mappings) {
        // Only mappings with an absolute path are kept; anonymous memory and bracketed names such
        // as "[stack]" have no file to read.
        if (std::optional<Mapping> mapping = ParseMapping(line); mapping && mapping->path.starts_with('/'))
            code.push_back(std::move(*mapping));
    }
    // The frames by file, each file read once however many frames lie in it.
    struct Frame {
        std::size_t index;
        std::uint64_t fileOffset;
    };
    std::map<std::string, std::vector<Frame>> byFile;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::optional<std::uint64_t> address = RawAddress(frames[i]);
        if (!address) continue;
        const auto mapping = std::find_if(code.begin(), code.end(),
                                          [&](const Mapping& m) { return *address >= m.start && *address < m.end; });
        // File offset = address - mapping start + mapping offset. For example, 0x7f0000001a40 in a
        // mapping at 0x7f0000000000 with offset 0x1000 gives 0x2a40.
        if (mapping != code.end()) byFile[mapping->path].push_back({i, *address - mapping->start + mapping->offset});
    }
    std::vector<std::string> named = frames;
    // std::map visits the files in path order, but each frame is written back at its own index, so
    // the frame order is kept.
    for (const auto& [path, inFile] : byFile) {
        const ElfFile file(path);
        std::vector<Frame> linkedFrames;
        std::vector<std::uint64_t> linked;
        for (const Frame& frame : inFile) {
            if (const std::optional<std::uint64_t> at = file.AddressOf(frame.fileOffset)) {
                linkedFrames.push_back(frame);
                linked.push_back(*at);
            }
        }
        const std::vector<std::optional<Symbol>> symbols = file.SymbolsAt(linked);
        for (std::size_t i = 0; i < linkedFrames.size(); ++i) {
            std::string& line = named[linkedFrames[i].index];
            const std::optional<Symbol>& symbol = symbols[i];
            const std::string where = symbol ? symbol->name + "+" + HexText(linked[i] - symbol->value)
                                             : "+" + HexText(linked[i] - file.Base());
            line = path + "(" + where + ") " + line;
        }
    }
    return named;
}

} // namespace FrameNames
