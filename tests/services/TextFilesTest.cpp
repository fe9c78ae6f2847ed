#include "services/AddressBook.h"
#include "services/FolderItem.h"
#include "services/LocalizedString.h"
#include "services/TextOutputStream.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

class TextFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zelvanto-text-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        zelvanto::machine::replaceCurrentMachine(nullptr);
        AddressBook::SetSource(nullptr);
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_F(TextFilesTest, WritesLinesWithTheDelimiterInPlaceOfWhatWasThere)
{
    const fs::path file = folder_ / "Report.txt";
    std::ofstream(file) << "an older, longer report";
    auto out = TextOutputStream::Create(*FolderItem::Make(file));
    ASSERT_TRUE(out);
    out->WriteLine("Reason: \xC3\xBC");
    out->WriteLine("");
    EXPECT_TRUE(out->Close());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Reason: \xC3\xBC\n\n");
}

// Any name the file system takes, up to its 255 bytes, is saved to: the temporary name beside it
// must not be longer than the name itself.
TEST_F(TextFilesTest, TakesEveryNameTheFileSystemTakes)
{
    for (const std::size_t length : {1, 200, 248, 251, 255}) {
        SCOPED_TRACE(length);
        const fs::path file = folder_ / std::string(length, 'r');
        auto out = TextOutputStream::Create(*FolderItem::Make(file));
        ASSERT_TRUE(out);
        out->WriteLine("saved");
        EXPECT_TRUE(out->Close());
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "saved\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 5) << "no temporary file";
}

// A write that fails part-way (here the file size limit, where a full disk would stop it) or a stream
// given up without Close leaves no file behind, and a file that was there as it was.
TEST_F(TextFilesTest, OnlyAWholeFileTakesThePlace)
{
    const fs::path file = folder_ / "Report.txt";
    const struct {
        const char* before; // nullptr: no file before
        bool sizeLimit;
        bool close;
    } cases[] = {{nullptr, true, true},
                 {"the older report", true, true},
                 {nullptr, false, false},
                 {"the older report", false, false}};
    const std::string line(99, 'x');
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.before) std::ofstream(file) << c.before;
        auto out = TextOutputStream::Create(*FolderItem::Make(file));
        ASSERT_TRUE(out);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (c.sizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{16384, saved.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        for (int i = 0; i < 400; ++i) out->WriteLine(line);
        const bool closed = c.close && out->Close();
        setrlimit(RLIMIT_FSIZE, &saved);
        out.reset();
        EXPECT_FALSE(closed);
        if (c.before) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.before);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), c.before ? 1 : 0)
            << "no temporary file is left";
    }
}

TEST_F(TextFilesTest, CannotCreateInAMissingFolderOrOverAFolder)
{
    EXPECT_FALSE(TextOutputStream::Create(*FolderItem::Make(folder_ / "missing" / "Report.txt")));
    EXPECT_FALSE(TextOutputStream::Create(*FolderItem::Make(folder_)));
    const fs::path readOnly = folder_ / "Kept.txt";
    std::ofstream(readOnly) << "kept";
    fs::permissions(readOnly, fs::perms::owner_read);
    if (getuid() != 0) {
        EXPECT_FALSE(TextOutputStream::Create(*FolderItem::Make(readOnly)));
    }
}

// The profile's address is there for the address book; a card without an address raises, so the
// form's prefill can tell it from an empty address.
TEST_F(TextFilesTest, ProfileAddressAndTheCardWithoutOne)
{
    const fs::path profile = folder_ / "machine.json";
    std::ofstream(profile) << R"({"emailAddress": "anna@example.org"})";
    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(profile));
    EXPECT_EQ(zelvanto::machine::currentMachine().emailAddress(), "anna@example.org");
    AddressBook::SetSource([] { return std::optional<std::string>(); });
    EXPECT_THROW(AddressBook::CurrentUserEmail(), RuntimeException);
    AddressBook::SetSource([] { return std::optional<std::string>("set@example.org"); });
    EXPECT_EQ(AddressBook::CurrentUserEmail(), "set@example.org");
}
