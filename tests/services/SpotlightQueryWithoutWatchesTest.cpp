// A user whose inotify instances are all taken by other programs: the live search still finds what is
// there and says in the debug log why it watches nothing.
#include "CoreApp.h"
#include "../fixtures/WaitFor.h"
#include "../fixtures/WithoutInotifyInstances.h"

#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "log/DebugLog.h"
#include "services/FolderWatcher.h"
#include "services/SpotlightQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Registered during static initialization, so gtest sets this environment up before the test runs;
// the test skips with the Refusal() text whenever that text is not empty.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WithoutInotifyInstances);

TEST(SpotlightQueryWithoutWatchesTest, FindsWhatIsThereAndSaysWhyNothingIsWatched)
{
    if (!WithoutInotifyInstances::Refusal().empty()) GTEST_SKIP() << WithoutInotifyInstances::Refusal();
    CoreApp();
    // mkdtemp overwrites the trailing XXXXXX in place, so the template must be a writable buffer
    // that ends in exactly those six characters.
    std::string pattern = (fs::temp_directory_path() / "zelvanto-unwatched-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "Applications/A.app/Contents");
    fs::create_directories(root / "Users/anna/B.app");
    // The profile names "." as its root and is parsed against the temporary folder; the machine is
    // reset to nullptr at the end so it does not reach later tests.
    zelvanto::machine::replaceCurrentMachine(zelvanto::machine::parseProfile("{\"root\": \".\"}", root));

    FolderWatcher watcher([](const std::string&) {});
    // A watcher that already fails with EMFILE shows that no inotify instance is left before the
    // query starts.
    EXPECT_EQ(watcher.Add(root.string()), EMFILE);

    // The capture is made before the query exists, so the query's log lines land in it.
    const System::DebugLogCapture log;
    std::set<std::string> found;
    {
        // The inner scope ends the query before the found paths are compared.
        SpotlightQuery query;
        query.Changed = [&](SpotlightQuery&, const SpotlightQuery::Items& added, const SpotlightQuery::Items&,
                            const SpotlightQuery::Items&) {
            // Paths are taken relative to root, so the expected set does not depend on the name
            // mkdtemp chose.
            for (const auto& item : added) found.insert(item->File()->Path().lexically_relative(root).string());
        };
        query.SetQuery("kMDItemContentType=\"com.apple.application-bundle\"");
        query.Run();
        EXPECT_TRUE(WaitFor([&] { return found.size() == 2; }));
        query.Stop();
        EXPECT_FALSE(query.IsRunning());
    }
    EXPECT_EQ(found, (std::set<std::string>{"Applications/A.app", "Users/anna/B.app"}));
    const std::vector<std::string> lines = log.Lines();
    // The matching lines are counted rather than just searched for, so a reason logged more than
    // once fails the test.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("SpotlightQuery: no more folders can be watched") != std::string::npos;
                            }),
              1);
    zelvanto::machine::replaceCurrentMachine(nullptr);
    fs::remove_all(root);
}

} // namespace
