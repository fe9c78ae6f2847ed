// The seal of a plug-in folder: a library that does not match its record is skipped before the
// system loader sees it (a damaged one can crash the loader), and a sealed one that is gone is named.
// Each load runs in a forked child, so that a loader crash fails the case instead of the run.
#include "ForkedChild.h"

#include "runtime/PluginHost.h"
#include "runtime/PluginSeal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path FixtureFolder()
{
    const char* folder = std::getenv("RUNTIME_FIXTURE_PLUGINS");
    return folder ? folder : "";
}

// The failure kind as the child prints it, apart from the log's wording.
const char* KindName(PluginFailure failure)
{
    switch (failure) {
    case PluginFailure::None: return "loaded";
    case PluginFailure::Missing: return "missing";
    case PluginFailure::Damaged: return "damaged";
    case PluginFailure::NotInSeal: return "not in seal";
    case PluginFailure::NotLoadable: return "not loadable";
    case PluginFailure::NoEntryPoint: return "no entry point";
    }
    return "?";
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
            << "Alpha13.so " << fs::file_size(Library()) << " " << PluginSeal::FileSha256(Library()) << "\n"
            << "Gone.so 10 " << std::string(64, '0') << "\n";
    }
    ~SealedFolder() { fs::remove_all(folder_); }

    fs::path Library() const { return folder_ / "Alpha13.so"; }

    // "<file>: [<kind>] <error>", a line for each result, from a child.
    ChildOutcome Load() const
    {
        return RunInChild([this] {
            const auto seal = PluginSeal::Read(folder_ / PluginSeal::kFileName);
            if (!seal) return 3;
            for (const auto& result : PluginHost::LoadFolder(folder_, &*seal))
                std::printf("%s: [%s] %s\n", result.path.filename().c_str(), KindName(result.failure),
                            result.error.c_str());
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
         [](const fs::path& library) { fs::copy_file(FixtureFolder() / "Beta9.so", library.parent_path() / "Beta9.so"); },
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

TEST(PluginSeal, RefusesWhatIsNoSeal)
{
    const fs::path file = fs::temp_directory_path() / ("seal-" + std::to_string(getpid()));
    const std::string digest(64, 'a');
    struct Case {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"", true},
        {"A.so 12 " + digest + "\n\nB.so 0 " + digest + "\n", true},
        {"A.so 12\n", false},
        {"A.so twelve " + digest + "\n", false},
        {"A.so -1 " + digest + "\n", false},
        {"A.so 12 " + digest + " extra\n", false},
        {"A.so 12 " + std::string(64, 'A') + "\n", false},
        {"A.so 12 " + digest.substr(1) + "\n", false},
        {std::string(70000, 'x'), false},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(PluginSeal::Read(file).has_value(), c.read) << c.text.substr(0, 80);
    }
    fs::remove(file);
    EXPECT_FALSE(PluginSeal::Read(file));
}

// The digest against published SHA-256 values: empty, one block, and a file read in several chunks.
TEST(PluginSeal, FileSha256MatchesKnownDigests)
{
    const fs::path file = fs::temp_directory_path() / ("digest-" + std::to_string(getpid()));
    struct Case {
        std::string content;
        const char* sha256;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_EQ(PluginSeal::FileSha256(file), c.sha256) << c.content.size() << " bytes";
    }
    fs::remove(file);
    EXPECT_EQ(PluginSeal::FileSha256(file), "");
}

} // namespace
