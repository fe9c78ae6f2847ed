// The PowerPC scanner's state driven by hand: the event loop never runs, so no tick and no query
// delivery comes but the ones the test makes.
#include "ScannerFixture.h"

#include "scanners/Programme.h"
#include "log/DebugLog.h"
#include "services/SpotlightItem.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MachO;

namespace {

const std::string kPPCCode = Thin({kPPC, kSubAll, kExecute});
// Built once and shared, so a case can tell which code it uses by the string's address.
const std::string kIntelCode = Thin({kX86_64, kSubI386, kExecute});

class ProgrammeTest : public ScannerFixture {
protected:
    // Opens the window and takes the live query out of the way; what it would report, the test sends.
    std::shared_ptr<Programme> Open()
    {
        auto window = Programme::Get();
        // Stopped right after Get, so no live results arrive; the walk of /Applications has
        // already queued its items by this point.
        window->SpotlightQuery1().Stop();
        return window;
    }

    static std::vector<std::string> QueuedNames(const Programme& window)
    {
        std::vector<std::string> names;
        // Reads the queue in its stored order; every queued element is taken to be a FolderItem.
        for (const Ref<Object>& element : window.Scan().itemsToCheck())
            names.push_back(RefCast<FolderItem>(element)->Name());
        return names;
    }

    static void Notify(Programme& window, const std::vector<fs::path>& paths)
    {
        SpotlightQuery::Items added;
        for (const fs::path& path : paths) added.push_back(SpotlightItem::Make(FolderItem::Make(path)));
        // Calls the window's query handler as if the query had added these paths, with nothing
        // changed or removed; the paths need not exist.
        window.SpotlightQuery1_Changed(added, {}, {});
    }

    static void TickUntilIdle(Programme& window)
    {
        // Fires the timer by hand until it turns off; the guard of 1000 ticks ends a scan that
        // never stops instead of hanging the test.
        for (int guard = 0; guard < 1000 && window.Timer1().Mode() != Timer::kModeOff; ++guard) window.Timer1_Action();
    }
};

TEST_F(ProgrammeTest, WalkQueuesApplicationsThreeLevelsDownAndChecksThemLastFoundFirst)
{
    const fs::path apps = Mac("/Applications");
    Bundle(apps / "Alpha.app", "Alpha", kPPCCode);
    Bundle(apps / "Outer.app", "Outer", kIntelCode);
    Bundle(apps / "Outer.app" / "Inner.app", "Inner", kPPCCode);
    Bundle(apps / "L1" / "L2" / "L3" / "Deep.app", "Deep", kPPCCode);
    Bundle(apps / "L1" / "L2" / "L3" / "L4" / "Deeper.app", "Deeper", kPPCCode);
    Write(apps / "Zulu", "a classic application: listed without a look at its code");
    // Asserted, because without the APPL type Zulu would not be queued and every later expectation
    // would shift.
    ASSERT_TRUE(SetMacType(apps / "Zulu", "APPL"));
    Write(apps / "Notes.txt", "ignored");

    auto window = Open();
    // The walk queues Deep three folders down but not Deeper a level further. It does not look
    // inside Outer.app for Inner.app, takes Zulu by its type alone and skips Notes.txt, so four
    // items are queued and the bar's maximum is 4.
    EXPECT_EQ(QueuedNames(*window), (std::vector<std::string>{"Alpha.app", "Deep.app", "Outer.app", "Zulu"}));
    EXPECT_EQ(window->Scan().barMaximum(), 4);
    EXPECT_EQ(window->bar().Maximum(), 4);
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeMultiple);

    TickUntilIdle(*window);
    // Items are checked from the end of the queue: Zulu, then Deep, then Alpha. Outer's Intel code
    // gives no row, and a bundle is shown by its name less .app.
    EXPECT_EQ(Column(window->List(), 1), (std::vector<std::string>{"Zulu", "Deep", "Alpha"}));
    // Folders as the Mac sees them, as the extension window shows them.
    EXPECT_EQ(Column(window->List(), 2)[0], "/Applications");
    EXPECT_EQ(Column(window->List(), 2)[1], "/Applications/L1/L2/L3");
    // The row's tag holds the item's host path under the test root, not the Mac path shown.
    EXPECT_EQ(RefCast<FolderItem>(window->List().CellTag(0, 0))->Path(), apps / "Zulu");
    // Once the scan is over, the bar hides, and the info label stays hidden because a row was
    // listed.
    EXPECT_FALSE(window->bar().Visible());
    EXPECT_FALSE(window->InfoLabel().Visible());
}

TEST_F(ProgrammeTest, AnItemFromWalkAndQueryIsCheckedOnceAndCountedTwice)
{
    const fs::path apps = Mac("/Applications");
    Bundle(apps / "Alpha.app", "Alpha", kPPCCode);
    auto window = Open();
    // Alpha arrives both from the walk and from the query, and the missing Deep is queued all the
    // same.
    Notify(*window, {apps / "Alpha.app", apps / "L1" / "Deep.app"}); // the second is not even there
    // The maximum counts every queue entry: one from the walk plus two from the query gives 3.
    EXPECT_EQ(window->Scan().barMaximum(), 3);
    TickUntilIdle(*window);
    EXPECT_EQ(Column(window->List(), 1), (std::vector<std::string>{"Alpha"}));
    // The value reaches 3, so the repeated Alpha and the missing item still advance the bar,
    // though Alpha is checked once.
    EXPECT_EQ(window->Scan().barValue(), 3);
    EXPECT_EQ(window->bar().Value(), window->bar().Maximum());
    // dic counts the two distinct items, not the three queue entries.
    EXPECT_EQ(window->Scan().dic().Count(), 2);
}

TEST_F(ProgrammeTest, InfoLabelOverAnEmptyListGoesWhenALaterNotificationListsARow)
{
    const fs::path apps = Mac("/Applications");
    Bundle(apps / "Modern.app", "Modern", kIntelCode);
    auto window = Open();
    TickUntilIdle(*window);
    EXPECT_EQ(window->List().ListCount(), 0);
    // After a scan that lists nothing, the label over the empty list shows and the bar hides.
    EXPECT_TRUE(window->InfoLabel().Visible());
    EXPECT_FALSE(window->bar().Visible());

    // A notification without items restarts the timer; the next tick stops it again.
    Notify(*window, {});
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeMultiple);
    window->Timer1_Action();
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeOff);

    Bundle(Mac("/Users/anna/Old.app"), "Old", kPPCCode);
    // A folder outside /Applications is reached only through the query.
    Notify(*window, {Mac("/Users/anna/Old.app")});
    TickUntilIdle(*window);
    EXPECT_EQ(Column(window->List(), 1), (std::vector<std::string>{"Old"}));
    EXPECT_FALSE(window->InfoLabel().Visible()); // it says nothing was found, over the row found
    EXPECT_FALSE(window->bar().Visible());
}

TEST_F(ProgrammeTest, WithoutApplicationsFolderOnlyTheQueryStartsTheTimer)
{
    auto window = Open();
    // There is no /Applications on this Mac, so the walk queues nothing and the timer stays off.
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeOff);
    EXPECT_EQ(window->bar().Maximum(), 0);
    Bundle(Mac("/Volumes/Old.app"), "Old", kPPCCode);
    Notify(*window, {Mac("/Volumes/Old.app")});
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeMultiple);
    TickUntilIdle(*window);
    EXPECT_EQ(window->List().ListCount(), 1);
}

TEST_F(ProgrammeTest, ClosingMidScanStopsEverythingAndReopeningStartsAfresh)
{
    const fs::path apps = Mac("/Applications");
    for (const char* name : {"A", "B", "C"}) Bundle(apps / (std::string(name) + ".app"), name, kPPCCode);
    auto window = Open();
    // One tick checks one item and lists one row before the close.
    window->Timer1_Action();
    ASSERT_EQ(window->List().ListCount(), 1);
    window->Close();
    EXPECT_TRUE(window->Scan().Closed());
    EXPECT_EQ(window->Timer1().Mode(), Timer::kModeOff);
    EXPECT_TRUE(window->Scan().itemsToCheck().empty());
    EXPECT_EQ(window->Scan().dic().Count(), 0);
    EXPECT_EQ(window->List().ListCount(), 0);
    EXPECT_FALSE(window->SpotlightQuery1().IsRunning());
    // What the event loop may still deliver does nothing.
    window->Timer1_Action();
    Notify(*window, {apps / "A.app"});
    EXPECT_TRUE(window->Scan().itemsToCheck().empty());
    // barValue stays at the one tick taken before Close: the later tick and notification neither
    // check nor count anything.
    EXPECT_EQ(window->Scan().barValue(), 1);

    auto again = Open();
    // After Close, Get gives a new window whose scan starts from zero with the walk's three items.
    EXPECT_NE(again, window);
    EXPECT_EQ(again->Scan().barValue(), 0);
    EXPECT_EQ(again->Scan().barMaximum(), 3);
    TickUntilIdle(*again);
    EXPECT_EQ(again->List().ListCount(), 3);
}

// Names come from whoever made the disk: none of them runs anything, each is judged by its code.
TEST_F(ProgrammeTest, HostileNamesAreCheckedLikeAnyOther)
{
    const fs::path apps = Mac("/Applications");
    // A shell would make this file in the working folder.
    const std::string touch = "touch zelvanto-ran";
    const struct {
        std::string bundle;
        std::string executable;
        // A reference, so that the loop below can tell the PowerPC cases by address rather than by
        // comparing bytes.
        const std::string& code;
    } cases[] = {
        {" .app", " ", kPPCCode},
        {"it's \"quoted\".app", "it's \"quoted\"", kPPCCode},
        {"Evil $(" + touch + ").app", "$(" + touch + ")", kPPCCode},
        {"`" + touch + "`.app", "`" + touch + "`", kIntelCode},
        {"new\nline.app", "new\nline", kPPCCode},
        {"-rf.app", "--help", kPPCCode},
        {"bad\xff\xfe.app", "bad\xff", kPPCCode},
        {"ppc i386 powerpc.app", "ppc", kIntelCode},
        {"Appcelerator.app", "Appcelerator", kIntelCode},
    };
    std::size_t ppc = 0;
    for (const auto& c : cases) {
        Bundle(apps / c.bundle, c.executable, c.code);
        if (&c.code == &kPPCCode) ++ppc;
    }
    auto window = Open();
    TickUntilIdle(*window);
    // Only the PowerPC bundles are listed, whatever their names say; "ppc i386 powerpc.app", with
    // Intel code, is not.
    EXPECT_EQ(window->List().ListCount(), static_cast<int>(ppc));
    for (int row = 0; row < window->List().ListCount(); ++row) {
        const auto item = RefCast<FolderItem>(window->List().CellTag(row, 0));
        // Each listed name holds one of the odd characters, which shows every listed row is one of
        // the named cases.
        EXPECT_NE(item->Name().find_first_of(" -\n\xff'$"), std::string::npos) << item->Name();
    }
    // Checked relative to the working folder, where a shell would have run the touch.
    EXPECT_FALSE(fs::exists("zelvanto-ran"));
}

// A right-to-left override would show "RTL\u202Eppa.exe" as "RTLexe.app": every text of a row shows
// such characters as what they are.
TEST_F(ProgrammeTest, InvisibleCharactersInNamesAndFoldersShowEscaped)
{
    const fs::path apps = Mac("/Applications");
    Bundle(apps / "RTL\u202Eppa.exe.app", "RTL", kPPCCode);
    Bundle(apps / "Ordner\u2066x\u200B" / "Zero\u200Dwidth.app", "Zero", kPPCCode);
    auto window = Open();
    TickUntilIdle(*window);
    EXPECT_EQ(Column(window->List(), 1), (std::vector<std::string>{"RTL<U+202E>ppa.exe", "Zero<U+200D>width"}));
    EXPECT_EQ(Column(window->List(), 2),
              (std::vector<std::string>{"/Applications", "/Applications/Ordner<U+2066>x<U+200B>"}));
}

// Folders made one below the other, past what a path may hold; the bundle made short and moved in.
fs::path TooLongToFollow(const fs::path& folder, const std::string& name, const std::string& code)
{
    const fs::path made = folder / ("kurz-" + name);
    Bundle(made, "Tief", code);
    // The chain is built through directory descriptors with mkdirat and openat, each step relative
    // to the last, so no call is ever given the whole path.
    int at = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    fs::path path = folder;
    // Parts of 200 characters are added until the path is past PATH_MAX plus 100, more than a path
    // passed to a call may hold.
    while (path.native().size() < PATH_MAX + 100) {
        const std::string part(200, 'd');
        EXPECT_EQ(mkdirat(at, part.c_str(), 0755), 0);
        const int next = openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // Each level's descriptor is closed once the next is open, so only one is held at a time.
        close(at);
        at = next;
        path /= part;
    }
    const int top = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The bundle, made at a short path, is moved to the bottom under its final name by two
    // descriptors, since its final path could not be named whole.
    EXPECT_EQ(renameat(top, made.filename().c_str(), at, name.c_str()), 0);
    close(top);
    close(at);
    return path / name;
}

TEST_F(ProgrammeTest, ApplicationsOnPathsTooLongToFollowAreLoggedOnce)
{
    const fs::path apps = Mac("/Applications");
    const fs::path deep = TooLongToFollow(apps / "a", "Tief.app", kPPCCode);
    const fs::path deeper = TooLongToFollow(apps / "b", "Tiefer.app", kPPCCode);
    auto window = Open();
    // Capture begins after Open, so it holds only what the notification and the ticks log.
    System::DebugLogCapture log;
    Notify(*window, {deep, deeper});
    TickUntilIdle(*window);
    EXPECT_EQ(window->List().ListCount(), 0);
    const auto lines = log.Lines();
    // Two applications on long paths give one log line between them, not one each.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("Scan: left out, paths too long"); }),
              1)
        << ::testing::PrintToString(lines);
    // The library's removal of the test's tree would stop at the long paths; rm goes folder by folder.
    EXPECT_EQ(std::system(("rm -rf -- '" + (apps / "a").string() + "' '" + (apps / "b").string() + "'").c_str()), 0);
}

TEST_F(ProgrammeTest, RevealIsEnabledExactlyWhileARowIsSelected)
{
    const fs::path apps = Mac("/Applications");
    for (const char* name : {"A", "B"}) Bundle(apps / (std::string(name) + ".app"), name, kPPCCode);
    auto window = Open();
    TickUntilIdle(*window);
    ListBox& list = window->List();
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_FALSE(window->RevealButton().Enabled());
    list.SetSelected(1, true);
    EXPECT_TRUE(window->RevealButton().Enabled());
    list.SetSelected(0, true);
    // Selecting row 0 makes it the list index, so the index follows the last selection.
    EXPECT_EQ(list.ListIndex(), 0);
    list.SetListIndex(-1);
    // Setting the index to -1 clears the selection, which disables Reveal again.
    EXPECT_FALSE(window->RevealButton().Enabled());
    // With nothing selected, revealing fails quietly.
    window->RevealButton_Action();
}

} // namespace
