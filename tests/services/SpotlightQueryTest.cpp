#include "CoreApp.h"
#include "../fixtures/WaitFor.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "runtime/Exceptions.h"
#include "log/DebugLog.h"
#include "services/FolderWatcher.h"
#include "services/MetadataIndexer.h"
#include "services/SpotlightQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Recorder : public SpotlightQuery {
public:
    std::set<std::string> found; // relative to the root
    fs::path root;
    int events = 0;
    void Event_Changed(const Items& added, const Items& changed, const Items& removed) override
    {
        ++events;
        EXPECT_TRUE(changed.empty());
        EXPECT_TRUE(removed.empty());
        for (const auto& item : added) found.insert(item->File()->Path().lexically_relative(root).string());
    }
};

// Root reads every folder. While this lives, this thread, and every thread it starts, reads only what
// any other user may read.
class WithoutReadingEveryFolder {
public:
    WithoutReadingEveryFolder()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutReadingEveryFolder() { syscall(SYS_capset, &header_, saved_); }
    WithoutReadingEveryFolder(const WithoutReadingEveryFolder&) = delete;
    WithoutReadingEveryFolder& operator=(const WithoutReadingEveryFolder&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

// A folder nobody but root may read while this lives; readable again afterwards, so it can be removed.
class UnreadableFolder {
public:
    explicit UnreadableFolder(fs::path folder) : folder_(std::move(folder))
    {
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::none);
    }
    ~UnreadableFolder() { fs::permissions(folder_, fs::perms::owner_all); }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;

private:
    fs::path folder_;
};

// Why this user's folders cannot be watched now (their inotify instances or watches used up by other
// programs), or empty. The asynchronous runs wait for changes only a watched folder reports.
std::string NoFolderWatched(const fs::path& folder)
{
    FolderWatcher watcher([](const std::string&) {});
    const int error = watcher.Add(folder.string());
    return error == 0 ? "" : std::string("no folder can be watched: ") + std::strerror(error);
}

class SpotlightQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreApp();
        std::string pattern = (fs::temp_directory_path() / "zelvanto-query-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        root_ = base_ / "mac";
        Folder("Applications/A.app/Contents/MacOS");
        Folder("Applications/Outer.app/Contents/Inner.app");
        Folder("Users/anna/Games/B.app");
        Folder("Library/Frameworks/X.framework/Versions/A/Helper.app");
        File("Users/anna/Tool");
        EXPECT_EQ(lsetxattr((root_ / "Users/anna/Tool").c_str(), "user.mactype", "APPL", 4, 0), 0);
        File("Users/anna/Doc.txt");
        fs::create_directories(base_ / "elsewhere" / "C.app");
        fs::create_directory_symlink(root_ / "Applications" / "A.app", root_ / "Link.app");
        fs::create_directory_symlink(base_ / "elsewhere", root_ / "LinkedFolder");
        UseRoot(root_);
        MetadataIndexer::SetSettleTime(50);
    }
    void UseRoot(const fs::path& root)
    {
        const fs::path profile = base_ / "machine.json";
        std::ofstream(profile) << "{\"root\": \"" << root.string() << "\"}\n";
        zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(profile));
    }
    void TearDown() override
    {
        zelvanto::machine::replaceCurrentMachine(nullptr);
        fs::remove_all(base_);
    }

    void Folder(const std::string& path) { fs::create_directories(root_ / path); }
    void File(const std::string& path) { std::ofstream(root_ / path) << "x"; }

    fs::path base_, root_;
};

constexpr const char* kBundles = "kMDItemContentType=\"com.apple.application-bundle\"";
constexpr const char* kFiles = "kMDItemContentType=\"com.apple.application-file\"";
constexpr const char* kAll = "kMDItemContentType=\"com.apple.application\"";

// Bundles are never entered, links never followed.
TEST_F(SpotlightQueryTest, ASynchronousRunReportsWhatTheQueryAsksForOnce)
{
    const struct {
        const char* query;
        std::set<std::string> found;
    } cases[] = {
        {kBundles, {"Applications/A.app", "Applications/Outer.app", "Users/anna/Games/B.app"}},
        {kFiles, {"Users/anna/Tool"}},
        {kAll, {"Applications/A.app", "Applications/Outer.app", "Users/anna/Games/B.app", "Users/anna/Tool"}},
    };
    for (const auto& c : cases) {
        Recorder query;
        query.root = root_;
        query.SetQuery(c.query);
        query.SetSynchronous(true);
        query.Run();
        EXPECT_EQ(query.found, c.found) << c.query;
        EXPECT_EQ(query.events, 1) << c.query;
        EXPECT_FALSE(query.IsRunning());
    }
}

// A disk's folder named through a link, or through ".." after one, is searched as the folder it is.
TEST_F(SpotlightQueryTest, ARootNamedThroughALinkIsSearched)
{
    fs::create_directories(base_ / "elsewhere/deeper");
    fs::create_directory_symlink(root_, base_ / "disk");
    fs::create_directory_symlink(base_ / "elsewhere/deeper", base_ / "down");
    fs::create_directory_symlink(root_, base_ / "elsewhere/other");
    // Read as the host reads it, the second is elsewhere/other; taken word by word, a folder that is not there.
    for (const fs::path& named : {base_ / "disk", base_ / "down/../other"}) {
        UseRoot(named);
        Recorder query;
        query.root = root_;
        query.SetQuery(kAll);
        query.SetSynchronous(true);
        query.Run();
        EXPECT_EQ(query.found, (std::set<std::string>{"Applications/A.app", "Applications/Outer.app",
                                                      "Users/anna/Games/B.app", "Users/anna/Tool"}))
            << named;
    }
}

// A plain query raises its bound handler, as the scanner window binds it.
TEST_F(SpotlightQueryTest, TheChangedHandlerGetsWhatTheEventGets)
{
    SpotlightQuery query;
    std::vector<std::string> found;
    query.Changed = [&](SpotlightQuery& raised, const SpotlightQuery::Items& added, const SpotlightQuery::Items&,
                        const SpotlightQuery::Items&) {
        EXPECT_EQ(&raised, &query);
        for (const auto& item : added) found.push_back(item->File()->Path().lexically_relative(root_).string());
    };
    query.SetQuery(kFiles);
    query.SetSynchronous(true);
    query.Run();
    EXPECT_EQ(found, std::vector<std::string>{"Users/anna/Tool"});
}

TEST_F(SpotlightQueryTest, AnAsynchronousRunDeliversOnTheEventLoopAndWatchesForNewBundles)
{
    if (const std::string reason = NoFolderWatched(root_); !reason.empty()) GTEST_SKIP() << reason;
    Recorder query;
    query.root = root_;
    query.SetQuery(kAll);
    query.Run();
    EXPECT_TRUE(query.found.empty()); // nothing before the event loop runs
    ASSERT_TRUE(WaitFor([&] { return query.found.size() == 4; }));

    Folder("Users/anna/New.app/Contents");
    Folder("Later/Deeper/N.app");
    ASSERT_TRUE(WaitFor([&] { return query.found.size() == 6; }));
    EXPECT_TRUE(query.found.contains("Users/anna/New.app"));
    EXPECT_TRUE(query.found.contains("Later/Deeper/N.app"));

    // A folder removed and made again is watched again.
    fs::remove_all(root_ / "Later");
    Folder("Later/Again.app");
    ASSERT_TRUE(WaitFor([&] { return query.found.contains("Later/Again.app"); }));

    // A folder moved within the tree is watched at its new place.
    fs::rename(root_ / "Later", root_ / "Users" / "Moved");
    ASSERT_TRUE(WaitFor([&] { return query.found.contains("Users/Moved/Again.app"); }));
    Folder("Users/Moved/Fresh.app");
    ASSERT_TRUE(WaitFor([&] { return query.found.contains("Users/Moved/Fresh.app"); }));

    query.Stop();
    EXPECT_FALSE(query.IsRunning());
}

// A folder that cannot be read is the only one left unwatched, whichever the walk met first.
TEST_F(SpotlightQueryTest, AnUnreadableFolderIsTheOnlyOneLeftUnwatched)
{
    if (const std::string reason = NoFolderWatched(root_); !reason.empty()) GTEST_SKIP() << reason;
    const UnreadableFolder locked(root_ / "Locked");
    fs::create_directories(base_ / "staging" / "Later" / "First.app");
    const System::DebugLogCapture log;
    {
        const WithoutReadingEveryFolder asAnyUser;
        Recorder query;
        query.root = root_;
        query.SetQuery(kBundles);
        query.Run();
        ASSERT_TRUE(WaitFor([&] { return query.found.size() == 3; }));

        // A folder that arrives whole is watched too: what is made in it later is found.
        fs::rename(base_ / "staging" / "Later", root_ / "Later");
        ASSERT_TRUE(WaitFor([&] { return query.found.contains("Later/First.app"); }));
        Folder("Later/Second.app");
        EXPECT_TRUE(WaitFor([&] { return query.found.contains("Later/Second.app"); }));
        query.Stop();
    }
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("/Locked") != std::string::npos; }),
              1);
    EXPECT_FALSE(log.Contains("no more folders"));
}

// A listener waiting for the first findings must learn that there are none.
TEST_F(SpotlightQueryTest, AFirstPassThatFindsNothingIsReportedOnce)
{
    fs::create_directories(base_ / "bare/Users/anna");
    std::ofstream(base_ / "bare/Users/anna/Doc.txt") << "x";
    fs::create_directories(base_ / "empty");
    for (const char* root : {"bare", "empty", "gone"}) {
        fs::create_directories(base_ / "gone");
        UseRoot(base_ / root);
        fs::remove_all(base_ / "gone"); // a disk taken away after the machine was read
        for (const bool synchronous : {true, false}) {
            Recorder query;
            query.root = base_ / root;
            query.SetQuery(kAll);
            query.SetSynchronous(synchronous);
            query.Run();
            ASSERT_TRUE(WaitFor([&] { return query.events == 1; })) << root << " " << synchronous;
            WaitFor([] { return false; }, 150); // longer than a batch interval: no further event follows
            EXPECT_EQ(query.events, 1) << root << " " << synchronous;
            EXPECT_TRUE(query.found.empty()) << root;
        }
    }
}

TEST_F(SpotlightQueryTest, AQueryItCannotSearchForIsRefused)
{
    for (const char* text : {"", "kMDItemContentType=\"public.image\"", "kMDItemFSName=\"*.app\""}) {
        Recorder query;
        query.SetQuery(text);
        EXPECT_THROW(query.Run(), RuntimeException) << text;
        EXPECT_FALSE(query.IsRunning());
    }
}

} // namespace
