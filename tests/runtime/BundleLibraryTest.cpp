// A library of the bundle is opened once, checked through that descriptor and loaded from it: what
// is not a complete library of this machine is refused before the system loader maps it, and a
// file put in its place after the check is not the one loaded. Loads run in forked children, so
// that a loader crash or a hang fails the case instead of the run.
#include "FixturePlugins.h"
#include "ForkedChild.h"

#include "runtime/BundleLibrary.h"
#include "runtime/PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own for libraries made from the fixtures.
class LibraryFolder {
public:
    // Creates the folder if it is absent; a folder of the same name left by an earlier object in
    // this process is reused as it is, and the destructor removes the whole tree, whatever a case
    // put in it.
    LibraryFolder() { fs::create_directories(folder_); }
    ~LibraryFolder() { fs::remove_all(folder_); }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    // Copies a fixture under a new name and returns the new path; copy_file with default options
    // throws when the target exists, so each name can be copied once per folder.
    fs::path Copy(const char* fixture, const char* as) const
    {
        fs::copy_file(FixtureFolder() / fixture, folder_ / as);
        return folder_ / as;
    }
    fs::path Path(const char* name) const { return folder_ / name; }

private:
    // Named by the process id alone, and evaluated before the constructor body creates it.
    const fs::path folder_ = fs::temp_directory_path() / ("bundle-library-" + std::to_string(getpid()));
};

// Overwrites bytes of a file at offset.
template <class T>
void Patch(const fs::path& file, std::streamoff offset, const T& value)
{
    // Opening for both input and output neither truncates nor appends, so the write replaces
    // sizeof value bytes in place and the file keeps its length unless the write runs past the
    // end.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(offset);
    // The raw bytes go out in host order, which is the byte order of a library built for this
    // machine.
    stream.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// The program header of the given type and where it lies in the file.
std::pair<ElfW(Phdr), std::streamoff> ProgramHeader(const fs::path& file, ElfW(Word) type)
{
    std::ifstream stream(file, std::ios::binary);
    ElfW(Ehdr) header{};
    // ElfW picks the 32- or 64-bit header of this machine's ELF class; a file shorter than the
    // header leaves the rest zeroed and the loop below empty.
    stream.read(reinterpret_cast<char*>(&header), sizeof header);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const auto at = static_cast<std::streamoff>(header.e_phoff + i * sizeof(ElfW(Phdr)));
        ElfW(Phdr) program{};
        stream.seekg(at);
        stream.read(reinterpret_cast<char*>(&program), sizeof program);
        // Returns the first header of the type along with its file offset, so a caller can patch
        // one field at offset plus offsetof.
        if (program.p_type == type) return {program, at};
    }
    // ADD_FAILURE marks the test failed but returns, so the caller goes on with a zeroed header at
    // offset 0.
    ADD_FAILURE() << "no program header of type " << type;
    return {};
}

// Where the dynamic entry with the given tag lies in the file.
std::streamoff DynamicEntry(const fs::path& file, ElfW(Sxword) tag)
{
    // PT_DYNAMIC's p_offset and p_filesz give the place of the dynamic array in the file, walked
    // as fixed-size Dyn records.
    const ElfW(Phdr) dynamic = ProgramHeader(file, PT_DYNAMIC).first;
    std::ifstream stream(file, std::ios::binary);
    for (std::size_t i = 0; i < dynamic.p_filesz / sizeof(ElfW(Dyn)); ++i) {
        const auto at = static_cast<std::streamoff>(dynamic.p_offset + i * sizeof(ElfW(Dyn)));
        ElfW(Dyn) entry{};
        stream.seekg(at);
        stream.read(reinterpret_cast<char*>(&entry), sizeof entry);
        // The file offset of the entry, so that patching d_un there changes the value the loader
        // would read for that tag.
        if (entry.d_tag == tag) return at;
    }
    ADD_FAILURE() << "no dynamic entry " << tag;
    return 0;
}

// Fills the dynamic section with one byte.
void FillDynamic(const fs::path& file, char byte)
{
    const ElfW(Phdr) dynamic = ProgramHeader(file, PT_DYNAMIC).first;
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(dynamic.p_offset));
    // Exactly p_filesz bytes are overwritten: with 'A' no record has tag 0 (DT_NULL), so the array
    // has no end; with '\0' every record is DT_NULL and no string or symbol table is named.
    const std::string bytes(dynamic.p_filesz, byte);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each case builds its library at Lib.so and loads it in a child; the expected text is compared as
// a prefix, so messages that go on with a number or a path match on their first words.
TEST(BundleLibrary, WhatIsNoCompleteLibraryOfThisMachineIsRefusedBeforeTheLoaderSeesIt)
{
    struct Case {
        const char* name;
        std::function<void(const LibraryFolder&, const fs::path&)> make; // the library at the path
        std::string expected;                                            // "[kind] error"
    };
    // Ignores the path and always writes Lib.so, the same path the loop passes as library.
    const auto copy = [](const LibraryFolder& folder, const fs::path&) { folder.Copy("Alpha13.so", "Lib.so"); };
    const Case cases[] = {
        {"intact", copy, "[loaded] "},
        {"cut to 1,000 bytes",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // The expected message names a segment, so the header and program headers still fit
             // in 1,000 bytes while a segment's file bytes do not.
             fs::resize_file(library, 1000);
         },
         "[damaged] damaged: not a complete ELF file: segment "},
        {"cut to 4,096 bytes",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             fs::resize_file(library, 4096);
         },
         "[damaged] damaged: not a complete ELF file: segment "},
        {"its program headers past its end",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // With e_phoff set to the file size, the program header table starts exactly at the
             // end, so even its first entry ends past the file.
             Patch(library, offsetof(ElfW(Ehdr), e_phoff), static_cast<ElfW(Off)>(fs::file_size(library)));
         },
         "[damaged] damaged: not a complete ELF file: its program headers end past its "},
        // What the loader reads in memory, at the addresses the file gives, must lie in what it maps.
        {"its dynamic section outside its segments",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // The dynamic section's file bytes stay intact, but its memory address moves outside
             // every load segment, where the loader would read unmapped memory.
             Patch(library, ProgramHeader(library, PT_DYNAMIC).second + offsetof(ElfW(Phdr), p_vaddr),
                   ElfW(Addr){0x7fff00000000});
         },
         "[damaged] damaged: not a complete ELF file: its dynamic section lies outside its segments"},
        {"its string table outside its segments",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // DT_STRTAB holds an address; 5 in the message is that tag's value in elf.h.
             Patch(library, DynamicEntry(library, DT_STRTAB) + offsetof(ElfW(Dyn), d_un), ElfW(Addr){0x7fff00000000});
         },
         "[damaged] damaged: not a complete ELF file: its dynamic entry 5 points outside its segments"},
        {"its dynamic section without an end",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             FillDynamic(library, 'A');
         },
         "[damaged] damaged: not a complete ELF file: its dynamic section has no end"},
        {"its dynamic section zeroed",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             FillDynamic(library, '\0');
         },
         "[damaged] damaged: not a complete ELF file: its dynamic section names no string or symbol table"},
        {"its dynamic section zeroed and a TiB long, in a sparse file",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // For this case to end within the 10-second limit with the same message as the plain
             // zeroed one, the check cannot read the whole terabyte section.
             FillDynamic(library, '\0');
             constexpr ElfW(Xword) kTiB = ElfW(Xword){1} << 40;
             const auto [dynamic, dynamicAt] = ProgramHeader(library, PT_DYNAMIC);
             // The last load segment holds the dynamic section.
             const std::streamoff loadAt = dynamicAt - static_cast<std::streamoff>(sizeof(ElfW(Phdr)));
             // Load segment 2 TiB (2,199,023,255,552 bytes) in file and memory, dynamic section 1
             // TiB inside it, file 3 TiB, so every size is consistent and lies within the file.
             Patch(library, loadAt + offsetof(ElfW(Phdr), p_filesz), 2 * kTiB);
             Patch(library, loadAt + offsetof(ElfW(Phdr), p_memsz), 2 * kTiB);
             Patch(library, dynamicAt + offsetof(ElfW(Phdr), p_filesz), kTiB);
             // resize_file extends the file with a hole, so the terabytes of zeros take no disk
             // space on file systems with sparse files.
             fs::resize_file(library, 3 * kTiB);
         },
         "[damaged] damaged: not a complete ELF file: its dynamic section names no string or symbol table"},
        {"a segment with more file bytes than memory",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // Memory size 8 is below the first load segment's file size, and the message names
             // segment 0.
             Patch(library, ProgramHeader(library, PT_LOAD).second + offsetof(ElfW(Phdr), p_memsz), ElfW(Xword){8});
         },
         "[damaged] damaged: not a complete ELF file: segment 0 holds more file bytes than memory"},
        {"of another machine",
         [&](const LibraryFolder& folder, const fs::path& library) {
             copy(folder, library);
             // A well-formed file with another e_machine is reported with the not loadable kind
             // rather than as damaged.
             Patch(library, offsetof(ElfW(Ehdr), e_machine), static_cast<ElfW(Half)>(EM_S390));
         },
         "[not loadable] not a library of this machine: "},
        {"a text file", [](const LibraryFolder&, const fs::path& library) { std::ofstream(library) << "kein ELF"; },
         "[damaged] damaged: not a complete ELF file: 8 bytes, shorter than an ELF header"},
        {"empty", [](const LibraryFolder&, const fs::path& library) { std::ofstream{library}; },
         "[damaged] damaged: not a complete ELF file: 0 bytes"},
        {"a named pipe", [](const LibraryFolder&, const fs::path& library) { mkfifo(library.c_str(), 0600); },
         "[damaged] damaged: not a regular file"},
        {"a folder", [](const LibraryFolder&, const fs::path& library) { fs::create_directory(library); },
         "[damaged] damaged: a folder, not a file"},
        {"a dangling link",
         [](const LibraryFolder& folder, const fs::path& library) {
             // Gone.so is never created, so only the link exists; the result kind is missing, not
             // damaged.
             fs::create_symlink(folder.Path("Gone.so"), library);
         },
         "[missing] there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, removed at the end of the iteration, so copy_file never finds
        // Lib.so already there.
        const LibraryFolder folder;
        const fs::path library = folder.Path("Lib.so");
        c.make(folder, library);
        // The child prints the failure kind and the error on one line; RunInChild gives the parent
        // its standard output and kills it after 10 seconds.
        const ChildOutcome outcome = RunInChild(
            [&] {
                const PluginHost::LoadResult result = PluginHost::LoadLibrary(library);
                std::printf("[%s] %s\n", KindName(result.failure), result.error.c_str());
                return 0;
            },
            std::chrono::seconds(10));
        // A crash or a timeout leaves exited false, and Describe shows what the child did.
        ASSERT_TRUE(outcome.exited) << Describe(outcome);
        // rfind from position 0 finds the text only at the start, so this is a prefix test.
        EXPECT_EQ(outcome.out.rfind(c.expected, 0), 0u) << Describe(outcome);
    }
}

// The check refuses no library the system loader took: those this test runs on, the toolkit's among them.
TEST(BundleLibrary, EveryLibraryOfThisProcessPassesTheCheck)
{
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            // Only absolute names are kept, which leaves out the main program, listed with an
            // empty name, and the vDSO.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
            return 0;
        },
        &libraries);
    ASSERT_FALSE(libraries.empty());
    for (const std::string& library : libraries) {
        SCOPED_TRACE(library);
        // Every library the system loader already mapped must pass, so a refusal here is a check
        // stricter than the loader.
        const BundleLibrary::Checked checked = BundleLibrary::Check(library, nullptr);
        EXPECT_EQ(checked.failure, PluginFailure::None) << checked.error;
    }
}

// The descriptors open in this process.
std::vector<std::string> OpenDescriptors()
{
    // The directory iterator holds a descriptor of its own while it lists, so both snapshots
    // include one; sorting makes the lists comparable, and their string order is enough for
    // equality.
    std::vector<std::string> descriptors;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
        descriptors.push_back(entry.path().filename());
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

// A library loaded and closed again for want of its entry leaves nothing open: a module is tried
// again on each use.
TEST(BundleLibrary, ALibraryWithoutItsEntryIsClosedWithItsDescriptor)
{
    const fs::path library = FixtureFolder() / "Gamma-NoEntry.so";
    const std::vector<std::string> before = OpenDescriptors();
    // The entry name is absent from this fixture, so Load opens and maps it, then closes the
    // library and its descriptor.
    const BundleLibrary::Loaded loaded = BundleLibrary::Load(library, nullptr, RTLD_NOW | RTLD_LOCAL, "REALPluginMain");
    EXPECT_EQ(loaded.failure, PluginFailure::NoEntryPoint);
    EXPECT_EQ(OpenDescriptors(), before);
}

// The device and inode of the file mapped at base, from /proc/self/maps; "" when none is.
std::string MappedFile(const void* base)
{
    std::ifstream maps("/proc/self/maps");
    char start[32];
    // The maps line begins with the start address in lowercase hex without 0x and a dash, e.g.
    // "7f12a000-".
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(base));
    for (std::string line; std::getline(maps, line);) {
        if (line.rfind(start, 0) != 0) continue;
        unsigned long inode = 0;
        char device[16] = {};
        // The fields are address range, permissions, offset, device and inode; the first three are
        // skipped, so "7f12a000-7f12c000 r--p 00000000 08:01 1234 /x.so" gives "08:01 1234".
        if (std::sscanf(line.c_str(), "%*s %*s %*s %15s %lu", device, &inode) == 2)
            return std::string(device) + " " + std::to_string(inode);
    }
    return {};
}

std::string FileIdentity(const fs::path& file)
{
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return {};
    char device[16];
    // Formats the device as major:minor in two-digit hex the way /proc/self/maps shows it, e.g.
    // major 8 minor 1 as "08:01", so the two strings can be compared.
    std::snprintf(device, sizeof device, "%02x:%02x", major(info.st_dev), minor(info.st_dev));
    return std::string(device) + " " + std::to_string(info.st_ino);
}

// Another library renamed into the checked one's place before the load: the checked one is loaded.
TEST(BundleLibrary, TheFileCheckedIsTheFileLoaded)
{
    const LibraryFolder folder;
    const fs::path library = folder.Copy("Alpha13.so", "Lib.so");
    const fs::path other = folder.Copy("Beta9.so", "Other.so");
    // Taken before the rename, while Lib.so still names Alpha13's inode.
    const std::string checkedFile = FileIdentity(library);
    const ChildOutcome outcome = RunInChild([&] {
        // Check keeps the descriptor it opened in Checked, and Load takes it by move, so the path
        // is not opened again.
        BundleLibrary::Checked checked = BundleLibrary::Check(library, nullptr);
        // After the rename Lib.so names Beta9's inode; the checked inode lives on through the open
        // descriptor.
        fs::rename(other, library);
        const BundleLibrary::Loaded loaded =
            BundleLibrary::Load(std::move(checked), RTLD_NOW | RTLD_LOCAL, "REALPluginMain");
        // Exit codes 3 and 4 tell the parent which step failed.
        if (!loaded.handle) return 3;
        Dl_info info{};
        if (!dladdr(loaded.entry, &info)) return 4;
        // dli_fbase is the base address of the object holding the entry, and its maps line gives
        // the device and inode actually mapped.
        std::printf("%s\n", MappedFile(info.dli_fbase).c_str());
        return 0;
    });
    ASSERT_TRUE(outcome.exited) << Describe(outcome);
    EXPECT_EQ(outcome.exitCode, 0) << Describe(outcome);
    // Equal only if the inode checked, and not the one renamed into its place, was mapped.
    EXPECT_EQ(outcome.out, checkedFile + "\n");
}

} // namespace
