// Both scans without a window: what the steps give, in which order, and when they ask for steps, on
// a Mac tree of the test's own.
#include "../fixtures/FolderTouches.h"
#include "../fixtures/MachOMaker.h"
#include "../services/CoreApp.h"

#include "companions/Companions.h"
#include "entries/NSExceptionQXTEntries.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "machine/UnderRoot.h"
#include "runtime/EntryTable.h"
#include "scanners/ApplicationScan.h"
#include "scanners/ExtensionScan.h"
#include "services/SpecialFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace MachO;

namespace {

const std::string kPPCCode = Thin({kPPC, kSubAll, kExecute});
const std::string kIntelCode = Thin({kX86_64, kSubI386, kExecute});
const std::string kI386Object = Thin({kI386, kSubI386, kObject});

class ScanStackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoreApp();
        NSExceptionQXTClass::Register();
        Companions::Register();
        EntryTable::Fill();
    }
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zelvanto-scan-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        zelvanto::machine::replaceCurrentMachine(
            zelvanto::machine::parseProfile("{\"root\": \"" + root_.string() + "\"}", root_));
    }
    void TearDown() override
    {
        zelvanto::machine::replaceCurrentMachine(nullptr);
        fs::remove_all(root_);
    }

    fs::path Mac(const std::string& macPath) const { return root_ / fs::path(macPath).relative_path(); }

    // Every step until the scan stops asking for them: the rows, each as name and further cells.
    static std::vector<std::vector<std::string>> Rows(ScanStack& scan)
    {
        std::vector<std::vector<std::string>> rows;
        for (int guard = 0; guard < 1000 && scan.Running(); ++guard) {
            const std::optional<ScanStack::Step> step = scan.Next();
            if (step && step->row) rows.push_back(step->row->cells);
        }
        return rows;
    }

    fs::path root_;
};

TEST_F(ScanStackTest, ApplicationScanChecksEachItemOnceLastQueuedFirst)
{
    const fs::path apps = Mac("/Applications");
    Bundle(apps / "Alpha.app", "Alpha", kPPCCode);
    Bundle(apps / "Modern.app", "Modern", kIntelCode);
    Bundle(apps / "L1" / "L2" / "L3" / "Deep.app", "Deep", kPPCCode);
    Bundle(apps / "L1" / "L2" / "L3" / "L4" / "Deeper.app", "Deeper", kPPCCode);
    Bundle(Mac("/Users/anna/Old.app"), "Old", kPPCCode);

    ApplicationScan scan;
    EXPECT_FALSE(scan.Running());
    scan.Start(SpecialFolder::Applications());
    EXPECT_TRUE(scan.Running());
    EXPECT_EQ(scan.barMaximum(), 3);
    // The query finds one of the walk's items again and one of its own; they are checked first.
    scan.Found({SpotlightItem::Make(FolderItem::Make(apps / "Alpha.app")),
                SpotlightItem::Make(FolderItem::Make(Mac("/Users/anna/Old.app")))});
    EXPECT_EQ(scan.barMaximum(), 5);
    EXPECT_EQ(Rows(scan), (std::vector<std::vector<std::string>>{
                              {"Old", "/Users/anna"}, {"Alpha", "/Applications"}, {"Deep", "/Applications/L1/L2/L3"}}));
    EXPECT_EQ(scan.dic().Count(), 4);
    EXPECT_EQ(scan.barValue(), 5);
    EXPECT_FALSE(scan.Running());

    // A later notification, even without items (the end of the query's first pass), asks for steps
    // again, and the next step ends them.
    scan.Found({});
    EXPECT_TRUE(scan.Running());
    const std::optional<ScanStack::Step> step = scan.Next();
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->finished);
    EXPECT_FALSE(scan.Running());
}

TEST_F(ScanStackTest, RepeatsOfCheckedItemsTakeNoStepOfTheirOwn)
{
    const fs::path apps = Mac("/Applications");
    for (const char* name : {"A", "B", "C"}) Bundle(apps / (std::string(name) + ".app"), name, kPPCCode);
    ApplicationScan scan;
    scan.Start(SpecialFolder::Applications());
    // The query finds the walk's three again: they are checked first, and the walk's turns are repeats.
    scan.Found({SpotlightItem::Make(FolderItem::Make(apps / "A.app")),
                SpotlightItem::Make(FolderItem::Make(apps / "B.app")),
                SpotlightItem::Make(FolderItem::Make(apps / "C.app"))});
    // Each step as the bar's value after it and whether it ended the scan.
    std::vector<std::pair<int, bool>> steps;
    std::vector<std::string> rows;
    for (int guard = 0; guard < 100 && scan.Running(); ++guard) {
        const std::optional<ScanStack::Step> step = scan.Next();
        ASSERT_TRUE(step);
        steps.emplace_back(scan.barValue(), step->finished);
        if (step->row) rows.push_back(step->row->cells.at(0));
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {6, true}}));
    EXPECT_EQ(rows, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(scan.barMaximum(), 6);
}

TEST_F(ScanStackTest, AClosedApplicationScanTakesNothingMore)
{
    for (const char* name : {"A", "B"}) Bundle(Mac("/Applications") / (std::string(name) + ".app"), name, kPPCCode);
    ApplicationScan scan;
    scan.Start(SpecialFolder::Applications());
    ASSERT_TRUE(scan.Next());
    scan.Close();
    EXPECT_FALSE(scan.Running());
    EXPECT_TRUE(scan.itemsToCheck().empty());
    EXPECT_EQ(scan.dic().Count(), 0);
    EXPECT_FALSE(scan.Next()); // not even a finished step
    scan.Found({SpotlightItem::Make(FolderItem::Make(Mac("/Applications/A.app")))});
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(scan.barMaximum(), 2);
}

TEST_F(ScanStackTest, WithoutApplicationsFolderOnlyAFindStartsTheSteps)
{
    ApplicationScan scan;
    scan.Start(SpecialFolder::Applications());
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(scan.barMaximum(), 0);
}

TEST_F(ScanStackTest, ExtensionScanGivesPlatformsFolderAndIdentifierOfOldExtensions)
{
    Bundle(Mac("/System/Library/Extensions") / "Family.kext" / "PlugIns" / "Child.kext", "Child", kI386Object,
           "com.example.child");
    Bundle(Mac("/Library/Extensions") / "Modern.kext", "Modern", Thin({kX86_64, kSubI386, kKextBundle}),
           "com.example.modern");
    Bundle(Mac("/Library/Extensions") / "Apple.kext", "Apple", kI386Object, "com.apple.driver");
    Bundle(Mac("/Library/Extensions") / "Audio.bundle", "Audio",
           Universal({{kPPC, kSubAll, kBundle}, {kI386, kSubI386, kBundle}}));

    ExtensionScan scan;
    scan.Start();
    EXPECT_TRUE(scan.Running());
    EXPECT_EQ(scan.barMaximum(), 4);
    EXPECT_EQ(Rows(scan), (std::vector<std::vector<std::string>>{
                              {"Audio.bundle", "PPC 32bit, Intel 32bit", "/Library/Extensions", ""},
                              {"Child.kext", "Intel 32bit", "/System/Library/Extensions/Family.kext/PlugIns",
                               "com.example.child"}}));
    EXPECT_EQ(scan.barValue(), 4);
}

TEST_F(ScanStackTest, AClosedExtensionScanKeepsItsStack)
{
    for (const char* name : {"A.kext", "B.kext"}) Bundle(Mac("/Library/Extensions") / name, "Code", kI386Object);
    ExtensionScan scan;
    scan.Start();
    scan.Close();
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(scan.itemsToCheck().size(), 2u);
}

TEST_F(ScanStackTest, AnEmptyExtensionScanAsksForOneStepThatEndsIt)
{
    ExtensionScan scan;
    scan.Start();
    EXPECT_TRUE(scan.Running());
    const std::optional<ScanStack::Step> step = scan.Next();
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->finished);
    EXPECT_FALSE(step->row);
    EXPECT_FALSE(scan.Running());
}

// Hostile bundles whose folders lead off the Mac's disk to a PowerPC program of the host's. Neither
// scan lists them, and nothing below the host's folder is opened or read.
TEST_F(ScanStackTest, BundlesLinkedOffTheDiskOpenNothingThere)
{
    std::string pattern = (fs::temp_directory_path() / "zelvanto-outside-XXXXXX").string();
    const fs::path outside = mkdtemp(pattern.data());
    Bundle(outside / "Elsewhere.app", "Tool", kPPCCode);
    const fs::path contents = outside / "Elsewhere.app/Contents";
    fs::create_symlink("Tool", contents / "MacOS/Link");
    FolderTouches host{outside, outside / "Elsewhere.app", contents, contents / "MacOS"};
    if (!host.Unavailable().empty()) {
        fs::remove_all(outside);
        GTEST_SKIP() << host.Unavailable();
    }
    // Up from the bundle past any root, then down the host's path.
    std::string up;
    for (int i = 0; i < 30; ++i) up += "../";
    const std::string pastRoot = up + contents.relative_path().string();
    // Beside the root on the host; on the Mac, ".." stops at the root, where a folder of that name is a
    // link back to the bundle's MacOS.
    const std::string sibling = "../../../../" + outside.filename().string() + "/Elsewhere.app/Contents";

    const struct {
        const char* layout;
        const char* link; // in the bundle, relative to it
        std::string target;
        const char* executable;
    } cases[] = {
        {"Contents absolutely", "Contents", contents.string(), "Tool"},
        {"Contents past the root", "Contents", pastRoot, "Tool"},
        {"MacOS absolutely", "Contents/MacOS", (contents / "MacOS").string(), "Tool"},
        {"MacOS past the root", "Contents/MacOS", pastRoot + "/MacOS", "Tool"},
        {"MacOS in a loop", "Contents/MacOS", sibling + "/MacOS", "Tool"},
        {"the executable a link beside it, out there", "Contents/MacOS", (contents / "MacOS").string(), "Link"},
    };
    for (const bool kernel : {true, false}) {
        zelvanto::machine::useKernelResolution(kernel);
        for (const auto& c : cases) {
            const std::string row = std::string(c.layout) + (kernel ? " (kernel)" : " (walk)");
            for (const fs::path& bundle : {Mac("/Applications/Hostile.app"), Mac("/Library/Extensions/Hostile.kext")}) {
                fs::remove_all(bundle);
                Bundle(bundle, c.executable, kIntelCode);
                fs::remove_all(bundle / c.link);
                fs::create_symlink(c.target, bundle / c.link);
            }
            fs::remove_all(Mac("/") / outside.filename());
            fs::create_directory_symlink("/Applications/Hostile.app/Contents/MacOS", Mac("/") / outside.filename());
            host.Touched();
            ApplicationScan applications;
            applications.Start(SpecialFolder::Applications());
            EXPECT_TRUE(Rows(applications).empty()) << row;
            ExtensionScan extensions;
            extensions.Start();
            EXPECT_TRUE(Rows(extensions).empty()) << row;
            EXPECT_FALSE(host.Touched()) << row << ": a file off the disk was opened";
        }
    }
    zelvanto::machine::useKernelResolution(true);
    fs::remove_all(outside);
}

// A stack whose every item is a repeat that takes a millisecond to recognise.
class SlowRepeats : public ScanStack {
public:
    explicit SlowRepeats(int count)
    {
        for (int i = 0; i < count; ++i) Push(FolderItem::Make("/repeat" + std::to_string(i)));
        Run();
    }
    int checked = 0;

protected:
    std::optional<ScanRow> CheckElement(const Ref<Object>&) override
    {
        ++checked;
        return std::nullopt;
    }
    bool CheckedBefore(const Ref<Object>&) const override
    {
        usleep(1000);
        return true;
    }
};

// Thousands of repeats left at the end would hold the window for one long step: a step passes over
// only a few milliseconds' worth, the next goes on, and the bar still ends full.
TEST(ScanStackRepeats, AStepPassesOverRepeatsForAFewMillisecondsOnly)
{
    SlowRepeats scan(50);
    const std::optional<ScanStack::Step> first = scan.Next();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->finished);
    EXPECT_FALSE(first->row);
    EXPECT_GT(scan.itemsToCheck().size(), 0u);
    EXPECT_TRUE(scan.Running());
    int steps = 1;
    while (scan.Running() && steps < 100) {
        const std::optional<ScanStack::Step> step = scan.Next();
        ASSERT_TRUE(step);
        EXPECT_FALSE(step->row);
        ++steps;
    }
    EXPECT_FALSE(scan.Running());
    EXPECT_EQ(scan.barValue(), 50);
    EXPECT_EQ(scan.barMaximum(), 50);
    EXPECT_EQ(scan.checked, 0);
}

} // namespace
