// The extension scanner's walks and steps driven by hand (the event loop never runs).
#include "ScannerFixture.h"

#include "scanners/SystemExtensionsWindow.h"

#include <sys/stat.h>

using namespace MachO;

namespace {

// i386 object code. It is used wherever a bundle only needs checkable code, and yields an i386
// platform cell.
const std::string kI386Object = Thin({kI386, kSubI386, kObject});

class SystemExtensionsTest : public ScannerFixture {
protected:
    // Gives the scan's queue in order, as paths relative to the test root, so expectations do not
    // depend on the temp folder.
    static std::vector<std::string> QueuedPaths(const SystemExtensionsWindow& window, const fs::path& root)
    {
        std::vector<std::string> paths;
        for (const Ref<Object>& item : window.Scan().itemsToCheck())
            paths.push_back(RefCast<FolderItem>(item)->Path().lexically_relative(root).string());
        return paths;
    }
    // Drives the scan by calling CheckNext directly until the timer turns off. The guard of 1000
    // steps makes a scan that never ends fail the test instead of hanging it.
    static void StepUntilIdle(SystemExtensionsWindow& window)
    {
        for (int guard = 0; guard < 1000 && window.Timer1().Mode() != Timer::kModeOff; ++guard) window.CheckNext();
    }
};

TEST_F(SystemExtensionsTest, WalkQueuesExtensionsAndBundlesThroughPluginsPastSystemKext)
{
    const fs::path system = Mac("/System/Library/Extensions");
    Bundle(system / "A.kext", "A", kI386Object);
    Bundle(system / "System.kext", "System", kI386Object);
    Bundle(system / "Family.kext" / "Plugins" / "Child.kext", "Child", kI386Object);
    // Skipped just like the top-level System.kext, even in upper case and inside Plugins.
    Bundle(system / "Family.kext" / "Plugins" / "SYSTEM.KEXT", "System", kI386Object);
    Bundle(system / "Family.kext" / "Plugins" / "Inner.kext" / "Plugins" / "Grandchild.bundle", "G", kI386Object);
    Bundle(system / "Deep.kext" / "Contents" / "PlugIns" / "Hidden.kext", "Hidden", kI386Object);
    // Mac disks ignore case: "PlugIns" and "PLUGINS" are the "Plugins" folder.
    Bundle(system / "Mixed.kext" / "PlugIns" / "MixedChild.kext", "MixedChild", kI386Object);
    Bundle(system / "Upper.kext" / "PLUGINS" / "UpperChild.bundle", "UpperChild", kI386Object);
    Bundle(system / "Deep.kext", "Deep", kI386Object);
    // Lost.kext sits inside an ordinary folder, which the walk does not enter.
    fs::create_directories(system / "Folder" / "Lost.kext");
    Write(system / "readme.txt", "ignored");
    // A folder named "Extensions off" is walked too. Its entries come after the system extensions
    // and before /Library/Extensions.
    Bundle(Mac("/System/Library/Extensions off") / "Off.kext", "Off", kI386Object);
    Bundle(Mac("/Library/Extensions") / "Sound.bundle", "Sound", kI386Object);
    // A "Plugins" link back to its own extension is no folder to walk: the extension is checked itself.
    Bundle(Mac("/Library/Extensions") / "Loop.kext", "Loop", kI386Object);
    // This link turns Loop.kext's Plugins into its own parent.
    fs::create_directory_symlink("..", Mac("/Library/Extensions") / "Loop.kext" / "Plugins");

    auto window = SystemExtensionsWindow::Get();
    EXPECT_EQ(
        QueuedPaths(*window, root_),
        (std::vector<std::string>{"System/Library/Extensions/A.kext", "System/Library/Extensions/Deep.kext",
                                  "System/Library/Extensions/Family.kext/Plugins/Child.kext",
                                  "System/Library/Extensions/Family.kext/Plugins/Inner.kext/Plugins/Grandchild.bundle",
                                  "System/Library/Extensions/Mixed.kext/PlugIns/MixedChild.kext",
                                  "System/Library/Extensions/Upper.kext/PLUGINS/UpperChild.bundle",
                                  "System/Library/Extensions off/Off.kext", "Library/Extensions/Loop.kext",
                                  "Library/Extensions/Sound.bundle"}));
    // The bar's maximum equals the nine queued items. No item is checked until the timer fires.
    EXPECT_EQ(window->bar().Maximum(), 9);
    EXPECT_EQ(window->bar().Value(), 0);
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeMultiple);
}

// An extension that is a link back to the one holding it is checked, not walked: its "Plugins"
// folder would be the same one again (two such links made the walk grow twofold on each level).
TEST_F(SystemExtensionsTest, AnExtensionLinkedBackUpIsCheckedNotWalked)
{
    const fs::path plugins = Mac("/Library/Extensions") / "Family.kext" / "Plugins";
    fs::create_directories(plugins);
    // Back.kext resolves to Family.kext itself.
    fs::create_directory_symlink("..", plugins / "Back.kext");
    auto window = SystemExtensionsWindow::Get();
    EXPECT_EQ(QueuedPaths(*window, root_),
              (std::vector<std::string>{"Library/Extensions/Family.kext/Plugins/Back.kext"}));
}

// Identifiers starting with that prefix are skipped whatever their case. A longer first word that
// merely begins the same way still yields a row.
TEST_F(SystemExtensionsTest, AppleIdentifiersInAnyCaseAreSkippedAndAMissingOneGivesAnEmptyCell)
{
    const fs::path library = Mac("/Library/Extensions");
    const struct {
        const char* name;
        const char* identifier;
        bool listed;
    } cases[] = {
        {"Apple1.kext", "com.apple.driver.AppleHDA", false},
        {"Apple2.kext", "COM.APPLE.iokit", false},
        {"Applet.kext", "com.applet.driver", true},
        {"Nameless.kext", "", true},
    };
    // An empty identifier gives a bundle whose row shows an empty identifier cell.
    for (const auto& c : cases) Bundle(library / c.name, "Code", kI386Object, c.identifier);
    auto window = SystemExtensionsWindow::Get();
    StepUntilIdle(*window);
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.listed) expected.push_back(c.name);
    std::reverse(expected.begin(), expected.end()); // last queued, first checked
    EXPECT_EQ(Column(window->List(), 1), expected);
    // Rows follow the reversed queue: first the kext without an identifier, then the lookalike
    // identifier.
    EXPECT_EQ(Column(window->List(), 4), (std::vector<std::string>{"", "com.applet.driver"}));
    // Each row's tag holds the FolderItem it was made from.
    EXPECT_EQ(RefCast<FolderItem>(window->List().RowTag(0))->Name(), "Nameless.kext");
    // Skipped items still advance the bar, so it ends at the full count of four.
    EXPECT_EQ(window->bar().Value(), window->bar().Maximum());
}

TEST_F(SystemExtensionsTest, ItemsThatCannotBeCheckedLeaveNoRow)
{
    const fs::path library = Mac("/Library/Extensions");
    fs::create_directories(library / "NoPlist.kext");
    Bundle(library / "NoCode.kext", "Missing", "", "com.example.nocode");
    Bundle(library / "Gone.kext", "Gone", kI386Object, "com.example.gone");
    Write(library / "Hostile $(touch x) `id`.kext" / "Contents" / "Info.plist", "not a plist at all");
    // The name carries shell syntax and the executable name begins with a dash. The scan must
    // still read it as plain names and list it.
    Bundle(library / "Evil $(touch ran) `touch ran`.bundle", "-L", kI386Object, "com.example.evil");
    // Code that could not be read says nothing of its platforms.
    for (const char* name : {"Pipe.kext", "Folder.kext"}) Bundle(library / name, "Code", "", "com.example.unread");
    // mkfifo returns 0 on success. A pipe now stands where the code file would be.
    ASSERT_EQ(::mkfifo((library / "Pipe.kext" / "Contents" / "MacOS" / "Code").c_str(), 0644), 0);
    fs::create_directory(library / "Folder.kext" / "Contents" / "MacOS" / "Code");
    auto window = SystemExtensionsWindow::Get();
    // Removed after Get has queued it, so the item vanishes between the walk and its check.
    fs::remove_all(library / "Gone.kext");
    StepUntilIdle(*window);
    EXPECT_EQ(Column(window->List(), 1), (std::vector<std::string>{"Evil $(touch ran) `touch ran`.bundle"}));
    EXPECT_EQ(Column(window->List(), 2), (std::vector<std::string>{"Intel 32bit"}));
    // The command in the bundle's name must not have run in the working folder.
    EXPECT_FALSE(fs::exists("ran"));
}

TEST_F(SystemExtensionsTest, NothingToCheckShowsTheInfoLabelOnTheFirstTick)
{
    auto window = SystemExtensionsWindow::Get();
    // The walk queued nothing, so the first tick alone has to end the scan.
    EXPECT_EQ(window->bar().Maximum(), 0);
    window->Timer1_Action();
    EXPECT_FALSE(window->bar().Visible());
    EXPECT_TRUE(window->InfoLabel().Visible());
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeOff);
    // The text contains a \r line break.
    EXPECT_EQ(window->InfoLabel().Text(), "Auf Ihrem Mac wurden keine 32-Bit-Erweiterungen gefunden, "
                                          "Treiberprobleme\rsind unter Sierra nicht zu erwarten.");
    // The empty-result label is placed on the list, and the help area on StaticText2.
    EXPECT_EQ(window->InfoLabel().ParentControl(), &window->List());
    EXPECT_EQ(window->hKEXT().ParentControl(), &window->StaticText2());
    SaveScreenshot(*window, "systemextensions-empty");
}

TEST_F(SystemExtensionsTest, ClosingStopsTheTimerAndKeepsTheRows)
{
    const fs::path library = Mac("/Library/Extensions");
    for (const char* name : {"A.kext", "B.kext", "C.kext"}) Bundle(library / name, "Code", kI386Object);
    auto window = SystemExtensionsWindow::Get();
    // Checks the last queued kext, which produces one row.
    window->CheckNext();
    window->Close();
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeOff);
    EXPECT_EQ(window->List().ListCount(), 1);
    // The two unchecked kexts stay queued after the close.
    EXPECT_EQ(window->Scan().itemsToCheck().size(), 2u);
    auto again = SystemExtensionsWindow::Get();
    EXPECT_NE(again, window);
    // A fresh Get makes a new window that walks the tree again and queues all three.
    EXPECT_EQ(again->Scan().itemsToCheck().size(), 3u);
}

} // namespace
