#include "services/AddressBook.h"
#include "services/FolderItem.h"
#include "services/LocalizedString.h"
#include "services/TextOutputStream.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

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

TEST_F(TextFilesTest, CannotCreateInAMissingFolderOrOverAFolder)
{
    EXPECT_FALSE(TextOutputStream::Create(*FolderItem::Make(folder_ / "missing" / "Report.txt")));
    EXPECT_FALSE(TextOutputStream::Create(*FolderItem::Make(folder_)));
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
