// The seal of a plug-in folder: a library that does not match its record is skipped before the
// system loader sees it (a damaged one can crash the loader), and a sealed one that is gone is named.
// Each load runs in a forked child, so that a loader crash fails the case instead of the run.
#include "FixturePlugins.h"
#include "ForkedChild.h"

#include "runtime/FileSha256.h"
#include "runtime/PluginHost.h"
#include "runtime/PluginSeal.h"
#include "log/DebugLog.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string DigestOf(const fs::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string digest = Sha256::OfFile(fd);
    close(fd);
    return digest;
}

// A folder with a copy of a fixture library, Alpha13.so, and a seal made from the intact copy.
class SealedFolder {
public:
    SealedFolder()
    {
        folder_ = fs::temp_directory_path() / ("sealed-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::copy_file(FixtureFolder() / "Alpha13.so", Library());
        std::ofstream(folder_ / PluginSeal::kFileName)
            << "Alpha13.so " << fs::file_size(Library()) << " " << DigestOf(Library()) << "\n"
            << "Gone.so 10 " << std::string(64, '0') << "\n";
    }
    ~SealedFolder() { fs::remove_all(folder_); }

    fs::path Library() const { return folder_ / "Alpha13.so"; }
    fs::path Seal() const { return folder_ / PluginSeal::kFileName; }

    // "<file>: [<kind>] <error>", a line for each result, then the log's lines about the seal, from a
    // child; as at start-up, a seal that cannot be read is none.
    ChildOutcome Load() const
    {
        return RunInChild([this] {
            const System::DebugLogCapture log;
            const auto seal = PluginSeal::Read(Seal());
            for (const auto& result : PluginHost::LoadFolder(folder_, seal ? &*seal : nullptr))
                std::printf("%s: [%s] %s\n", result.path.filename().c_str(), KindName(result.failure),
                            result.error.c_str());
            for (const std::string& line : log.Lines())
                if (line.rfind("Plug-in seal ", 0) == 0) std::printf("%s\n", line.c_str());
            return 0;
        });
    }

private:
    fs::path folder_;
};

TEST(PluginSeal, ADamagedLibraryIsSkippedAndNamedAndTheRestGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        std::string alpha;
    };
    const Case cases[] = {
        {"intact", [](const fs::path&) {}, "Alpha13.so: [loaded] \n"},
        {"truncated to 1,000 bytes", [](const fs::path& library) { fs::resize_file(library, 1000); },
         "Alpha13.so: [damaged] damaged: 1000 bytes, sealed with "},
        {"a byte flipped in its dynamic section's neighbourhood",
         [](const fs::path& library) {
             std::fstream file(library, std::ios::in | std::ios::out | std::ios::binary);
             file.seekg(static_cast<std::streamoff>(fs::file_size(library) / 2));
             const char byte = static_cast<char>(file.peek() ^ 0x5A);
             file.seekp(static_cast<std::streamoff>(fs::file_size(library) / 2));
             file.put(byte);
         },
         "Alpha13.so: [damaged] damaged: its content differs from the seal"},
        {"an unsealed library next to it",
         [](const fs::path& library) {
             fs::copy_file(FixtureFolder() / "Beta9.so", library.parent_path() / "Beta9.so");
         },
         "Alpha13.so: [loaded] \nBeta9.so: [not in seal] not in the bundle's seal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SealedFolder folder;
        c.damage(folder.Library());
        const ChildOutcome outcome = folder.Load();
        ASSERT_TRUE(outcome.exited) << Describe(outcome);
        EXPECT_EQ(outcome.exitCode, 0) << Describe(outcome);
        EXPECT_NE(outcome.out.find(c.alpha), std::string::npos) << Describe(outcome);
        EXPECT_NE(outcome.out.find("Gone.so: [missing] missing\n"), std::string::npos) << Describe(outcome);
    }
}

// Whatever state the seal is in, a library cut short never reaches the loader; a line of the seal
// that cannot be read is named, and the other records hold.
TEST(PluginSeal, NoStateOfTheSealLetsADamagedLibraryThrough)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& seal)> make;
        std::string alpha;
    };
    const std::string damaged = "Alpha13.so: [damaged] damaged: ";
    const Case cases[] = {
        {"missing", [](const fs::path& seal) { fs::remove(seal); }, damaged + "not a complete ELF file"},
        {"a folder",
         [](const fs::path& seal) {
             fs::remove(seal);
             fs::create_directory(seal);
         },
         damaged + "not a complete ELF file"},
        {"1 GiB", [](const fs::path& seal) { fs::resize_file(seal, std::uintmax_t{1} << 30); },
         damaged + "not a complete ELF file"},
        {"a bad line for another library",
         [](const fs::path& seal) {
             std::ofstream(seal, std::ios::app) << "Other.so 12 " << std::string(64, 'A') << "\n";
         },
         damaged + "1000 bytes, sealed with "},
        {"a bad line for it",
         [](const fs::path& seal) { std::ofstream(seal) << "Alpha13.so 1000 " << std::string(64, 'A') << "\n"; },
         "Alpha13.so: [not in seal] not in the bundle's seal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SealedFolder folder;
        fs::resize_file(folder.Library(), 1000);
        c.make(folder.Seal());
        const ChildOutcome outcome = folder.Load();
        ASSERT_TRUE(outcome.exited) << Describe(outcome);
        EXPECT_EQ(outcome.exitCode, 0) << Describe(outcome);
        EXPECT_NE(outcome.out.find(c.alpha), std::string::npos) << Describe(outcome);
    }

    const SealedFolder folder;
    std::ofstream(folder.Seal(), std::ios::app) << "Other.so twelve " << std::string(64, 'a') << "\n";
    const ChildOutcome outcome = folder.Load();
    EXPECT_NE(outcome.out.find("Alpha13.so: [loaded] \n"), std::string::npos) << Describe(outcome);
    EXPECT_NE(outcome.out.find("Gone.so: [missing] missing\n"), std::string::npos) << Describe(outcome);
    EXPECT_NE(outcome.out.find("Plug-in seal " + folder.Seal().string() +
                               ", line 3: Other.so: its size is no whole number\n"),
              std::string::npos)
        << Describe(outcome);
}

// The records as "<name> <size> <digest>;" each, then the unreadable lines as "!<line>;", or "no seal".
std::string Records(const std::optional<PluginSeal>& seal)
{
    if (!seal) return "no seal";
    std::string text;
    for (const PluginSeal::Record& record : seal->records)
        text += record.name + " " + std::to_string(record.size) + " " + record.sha256 + ";";
    for (const std::string& line : seal->unreadable) text += "!" + line + ";";
    return text;
}

// A line that cannot be read is named and costs only its own record; only a file that cannot be
// read whole is no seal.
TEST(PluginSeal, ReadsEachLineOnItsOwnAndRefusesWhatIsNoSeal)
{
    const fs::path file = fs::temp_directory_path() / ("seal-" + std::to_string(getpid()));
    const std::string digest(64, 'a');
    const std::string other(64, 'b');
    const std::string good = "B.so 0 " + other + "\n";
    const std::string kept = "B.so 0 " + other + ";";
    struct Case {
        std::string text;
        std::string records;
    };
    const Case cases[] = {
        {"", ""},
        {"A.so 12 " + digest + "\n\n" + good, "A.so 12 " + digest + ";" + kept},
        {"  A.so\t12 \t" + digest + "\r\nB.so 0 " + other, "A.so 12 " + digest + ";" + kept},
        {"A.so 12 " + digest + "\n  \n", "A.so 12 " + digest + ";"},
        {"A.so 12\n" + good, kept + "!line 1: not a name, a size and a hash;"},
        {good + "A.so twelve " + digest + "\n", kept + "!line 2: A.so: its size is no whole number;"},
        {"A.so -1 " + digest + "\n" + good, kept + "!line 1: A.so: its size is no whole number;"},
        {"A.so 12 " + digest + " extra\n" + good, kept + "!line 1: not a name, a size and a hash;"},
        {"A.so 12 " + std::string(64, 'A') + "\n" + good,
         kept + "!line 1: A.so: its hash is not 64 lower-case hexadecimal digits;"},
        {good + "A.so 12 " + digest.substr(1) + "\n",
         kept + "!line 2: A.so: its hash is not 64 lower-case hexadecimal digits;"},
        {good + "B.so 1 " + digest + "\n", kept + "!line 2: a second record of B.so;"},
        {std::string(70000, 'x'), "no seal"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(Records(PluginSeal::Read(file)), c.records) << c.text.substr(0, 80);
    }
    fs::remove(file);
    EXPECT_FALSE(PluginSeal::Read(file));
    EXPECT_FALSE(PluginSeal::Read(fs::temp_directory_path()));
}

// Published SHA-256 values: empty, one block, two blocks, and a file read in many chunks.
struct KnownDigest {
    std::string content;
    const char* sha256;
};
const KnownDigest kKnownDigests[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // 56 bytes: the padding and the length no longer fit the block, a second one follows.
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
     "nopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

// Each known content in a file, open at its end (the digest is of the whole file wherever it is
// open); the contents whose digest differed, one line each.
std::string WrongDigests()
{
    const fs::path file = fs::temp_directory_path() / ("digest-" + std::to_string(getpid()));
    std::string wrong;
    for (const KnownDigest& known : kKnownDigests) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << known.content;
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        lseek(fd, 0, SEEK_END);
        const std::string got = Sha256::OfFile(fd);
        close(fd);
        if (got != known.sha256) wrong += std::to_string(known.content.size()) + " bytes: \"" + got + "\"\n";
    }
    fs::remove(file);
    return wrong;
}

TEST(PluginSeal, FileSha256MatchesKnownDigests) { EXPECT_EQ(WrongDigests(), ""); }

// A file that cannot be read to its end has no digest: the seal refuses it.
TEST(PluginSeal, AnUnreadableFileHasNoDigest)
{
    for (const char* path : {"/tmp", "/proc/self/mem"}) {
        SCOPED_TRACE(path);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(Sha256::OfFile(fd), "");
        close(fd);
    }
}

} // namespace
