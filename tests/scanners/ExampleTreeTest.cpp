// The example profiles' Mac tree: its programs are those the generator makes, and both scanners list
// the ones that will not run under Sierra.
#include "ScannerFixture.h"
#include "TestPaths.h"

#include "../../examples/machines/ExampleTree.h"

#include "scanners/Programme.h"
#include "scanners/SystemExtensionsWindow.h"

#include <algorithm>

namespace {

// The committed example tree, found under the source folder rather than under the test's root.
fs::path ExampleRoot() { return TestPaths::Source() / "examples/machines/root"; }

std::string Bytes(const fs::path& file)
{
    // An unopenable file reads as an empty string, so a program missing from the committed tree
    // shows as a mismatch, not as an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using ExampleTreeTest = ScannerFixture;

TEST_F(ExampleTreeTest, CommittedProgramsAreWhatTheGeneratorMakes)
{
    ExampleTree::Make(root_);
    int programs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        // Only regular files directly inside a MacOS folder count as programs.
        if (!entry.is_regular_file() || entry.path().parent_path().filename() != "MacOS") continue;
        ++programs;
        const fs::path relative = entry.path().lexically_relative(root_);
        EXPECT_EQ(Bytes(ExampleRoot() / relative), Bytes(entry.path())) << relative << ": run make_example_tree";
    }
    // Fails a generator that makes nothing, which would otherwise let the loop pass without a
    // single comparison.
    EXPECT_GT(programs, 0);
}

TEST_F(ExampleTreeTest, BothScannersListTheOldSoftwareOfTheExampleProfile)
{
    const fs::path profile = TestPaths::Source() / "examples/machines/MacBookPro8,1.json";
    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(profile));
    // The profile is set as the current machine and also named in the environment.
    setenv("ZELVANTO_MACHINE", profile.c_str(), 1);

    auto programme = Programme::Get();
    ASSERT_TRUE(
        WaitFor([&] { return programme->Timer1().Mode() == Timer::kModeOff && programme->List().ListCount() == 2; }));
    std::vector<std::string> names = Column(programme->List(), 1);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Textwerk 2", "Tonstudio"}));

    auto extensions = SystemExtensionsWindow::Get();
    ASSERT_TRUE(WaitFor([&] { return extensions->Timer1().Mode() == Timer::kModeOff; }));
    const ListBox& list = extensions->List();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"OldDriver.kext", "UmtsModem.kext"}));
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Intel 32bit", "PPC 32bit, Intel 32bit"}));
    EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"/Library/Extensions", "/System/Library/Extensions"}));
}

} // namespace
