/*
 * Tests how FolderItem lists, names, measures and resolves files on a throwaway tree under the
 * system temp folder. The fixture builds that tree per process and removes it afterwards, and
 * TearDown also clears the current machine. The last two tests install a profile whose root is
 * that tree, so Mac paths resolve inside it. They then check that `..` and links pointing off the
 * tree stay within the profile root, and that host folders with the same path are never touched.
 */
#include "services/FolderItem.h"
#include "../fixtures/FolderTouches.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each process gets its own tree: a folder bundle, a folder whose name has a space, a 5-byte file,
// two empty files (one with a dot name) and a directory link.
class FolderItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("folderitem-test-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Applications/Uhr.app/Contents");
        fs::create_directories(root_ / "Applications/b folder");
        std::ofstream(root_ / "Applications/a") << "12345";
        std::ofstream(root_ / "Applications/Z") << "";
        std::ofstream(root_ / "Applications/.hidden") << "";
        fs::create_directory_symlink(root_ / "Applications/b folder", root_ / "Applications/link");
    }
    void TearDown() override
    {
        // Clears any profile set by a test, so the next test starts with no current machine.
        zelvanto::machine::replaceCurrentMachine(nullptr);
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(FolderItemTest, ItemsInNameOrderWithoutFollowingLinks)
{
    Ref<FolderItem> apps = FolderItem::Make(root_ / "Applications");
    ASSERT_EQ(apps->Count(), 6);
    std::vector<std::string> names;
    // Item is 1-based: 0 and Count()+1 return empty Refs.
    for (int i = 1; i <= apps->Count(); ++i) names.push_back(apps->Item(i)->Name());
    // Names compare byte by byte, so the dot name and upper-case names come before lower-case
    // ones.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "Uhr.app", "Z", "a", "b folder", "link"}));
    EXPECT_FALSE(apps->Item(0));
    EXPECT_FALSE(apps->Item(7));

    Ref<FolderItem> link = apps->Item(6);
    EXPECT_TRUE(link->Exists());
    // The link is not followed: it exists but is no folder, and it lists nothing.
    EXPECT_FALSE(link->Directory());
    EXPECT_EQ(link->Count(), 0);
    EXPECT_FALSE(apps->Item(1)->Visible());
    EXPECT_TRUE(apps->Item(2)->Directory());
    // The display name drops the .app suffix.
    EXPECT_EQ(apps->Item(2)->DisplayName(), "Uhr");
    EXPECT_EQ(apps->Item(4)->Length(), 5);
    // A folder reports a length of 0.
    EXPECT_EQ(apps->Item(2)->Length(), 0);
    EXPECT_TRUE(apps->Item(4)->ModificationDate());
    EXPECT_TRUE(apps->Item(4)->CreationDate());
}

TEST_F(FolderItemTest, ChildAndParent)
{
    Ref<FolderItem> apps = FolderItem::Make(root_ / "Applications");
    EXPECT_EQ(apps->Child("a")->Path(), root_ / "Applications/a");
    EXPECT_FALSE(apps->Child("missing")->Exists());
    // Child rejects "..", names containing a slash and the empty name. A name that is merely
    // missing still gives an item, whose Exists() is false.
    EXPECT_FALSE(apps->Child(".."));
    EXPECT_FALSE(apps->Child("a/b"));
    EXPECT_FALSE(apps->Child(""));
    EXPECT_EQ(apps->Parent()->Path(), root_);
    EXPECT_FALSE(FolderItem::Make("/")->Parent());
    // A trailing slash does not empty the name.
    EXPECT_EQ(FolderItem::Make(root_ / "Applications/")->Name(), "Applications");
}

TEST_F(FolderItemTest, MacTypeLivesInAnExtendedAttribute)
{
    Ref<FolderItem> file = FolderItem::Make(root_ / "Applications/a");
    EXPECT_EQ(file->MacType(), "");
    ASSERT_TRUE(file->SetMacType("APPL"));
    EXPECT_EQ(FolderItem::Make(root_ / "Applications/a")->MacType(), "APPL");
    // A Mac type longer than four characters is refused.
    EXPECT_FALSE(file->SetMacType("TOOLONG"));
}

TEST_F(FolderItemTest, PathForms)
{
    Ref<FolderItem> folder = FolderItem::Make(root_ / "Applications/b folder");
    EXPECT_EQ(folder->POSIXPath(), (root_ / "Applications/b folder").string());
    // The URL form escapes the space and ends a folder with a slash.
    EXPECT_EQ(folder->URLPath(), "file://" + root_.string() + "/Applications/b%20folder/");

    const fs::path odd = root_ / "it's $(x) \"quoted\"\nline";
    std::ofstream(odd) << "";
    // The quoting must survive the shell's $(), quotes and a newline, so that test -e finds the
    // file.
    const std::string command = "test -e " + FolderItem::Make(odd)->ShellPath();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(FolderItemTest, VolumeZeroAndMacPathsFollowTheMachine)
{
    EXPECT_EQ(FolderItem::Volume(0)->Path(), fs::path("/"));
    // Without a profile, volume 0 is the host's / and no second volume exists.
    EXPECT_FALSE(FolderItem::Volume(1));

    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::parseProfile(R"({"root": "."})", root_));
    EXPECT_EQ(FolderItem::Volume(0)->Path(), root_);
    EXPECT_FALSE(FolderItem::Volume(0)->Parent());
    Ref<FolderItem> apps = FolderItem::FromMacPath("/Applications");
    EXPECT_EQ(apps->Path(), root_ / "Applications");
    EXPECT_EQ(apps->Parent()->Path(), root_);
    // ".." cannot climb above the profile root: it stops there.
    EXPECT_EQ(FolderItem::FromMacPath("/../../etc")->Path(), root_ / "etc");
}

// A folder above an item of the Mac's disk that is a link: it leads where it would on the Mac, and
// nothing below the host's folder of the same path is listed, opened, read or deleted.
TEST_F(FolderItemTest, FoldersLinkedOffTheDiskLeadWhereTheyWouldOnTheMac)
{
    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::parseProfile(R"({"root": "."})", root_));
    const fs::path outside = root_.string() + "-outside";
    fs::create_directories(outside / "Logs");
    std::ofstream(outside / "Logs/crash.log") << "host";
    fs::create_directories(root_ / "Shared/Library/Logs");
    fs::create_directories(root_ / "Users/anna");
    FolderTouches host{outside, outside / "Logs"};
    // Skipped when the host folders cannot be watched for access.
    if (!host.Unavailable().empty()) {
        fs::remove_all(outside);
        GTEST_SKIP() << host.Unavailable();
    }
    std::string up;
    // Thirty steps up are enough to climb past the root from the link's folder.
    for (int i = 0; i < 30; ++i) up += "../";

    const struct {
        const char* layout;
        std::string target;  // of /Users/anna/Library
        const char* content; // of its Logs/crash.log on the Mac; nullptr: none there
    } cases[] = {
        {"absolutely, to the host's path", outside.string(), nullptr},
        {"relatively, past the root", up + outside.relative_path().string(), nullptr},
        {"absolutely, on the Mac", "/Shared/Library", "mac"},
        {"past the root, on the Mac", up + "Shared/Library", "mac"},
    };
    for (const auto& c : cases) {
        // Rewritten on every pass because a case that reaches it deletes it.
        std::ofstream(root_ / "Shared/Library/Logs/crash.log") << "mac";
        fs::remove(root_ / "Users/anna/Library");
        fs::create_directory_symlink(c.target, root_ / "Users/anna/Library");
        const Ref<FolderItem> logs = FolderItem::FromMacPath("/Users/anna/Library/Logs");
        const Ref<FolderItem> log = FolderItem::FromMacPath("/Users/anna/Library/Logs/crash.log");
        const RegularFile text = log->Read(100);
        EXPECT_EQ(logs->Count(), c.content ? 1 : 0) << c.layout;
        EXPECT_EQ(log->Exists(), c.content != nullptr) << c.layout;
        EXPECT_EQ(log->Length(), c.content ? 3 : 0) << c.layout;
        // When reached, the real path lies inside the canonical root, not at the link's literal
        // target.
        EXPECT_EQ(log->RealPath(),
                  c.content ? std::optional(fs::canonical(root_) / "Shared/Library/Logs/crash.log") : std::nullopt)
            << c.layout;
        EXPECT_EQ(text.status == RegularFile::Status::Read ? text.text : "", c.content ? c.content : "") << c.layout;
        EXPECT_EQ(log->Delete(), c.content != nullptr) << c.layout;
        // The file inside the root is deleted only in the cases that lead there.
        EXPECT_EQ(fs::exists(root_ / "Shared/Library/Logs/crash.log"), c.content == nullptr) << c.layout;
        EXPECT_FALSE(host.Touched()) << c.layout << ": the host's folder was touched";
    }
    // Removes the host-side folder, which the fixture's TearDown does not cover.
    fs::remove_all(outside);
}

} // namespace
