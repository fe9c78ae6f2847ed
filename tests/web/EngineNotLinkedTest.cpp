// The app's executable (which also runs as the crash-report process) loads neither the web engine nor
// Qt Network at start: neither it nor any library it needs names the engine, the Quick and QML
// libraries behind it, or Qt Network. Each is needed by the bundle module that brings it.

#include "NeededLibraries.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeavy = {"WebEngine", "Quick", "Qml", "Positioning", "Qt6Network"};

std::vector<std::string> HeavyLibraries(const std::filesystem::path& file)
{
    std::vector<std::string> found;
    for (const std::string& name : NeededLibraries::All(file))
        for (const std::string& heavy : kHeavy)
            if (name.find(heavy) != std::string::npos) found.push_back(name);
    return found;
}

std::filesystem::path Bundle() { return TestPaths::Bundle(); }

TEST(EngineNotLinked, TheExecutableNeedsNoEngineQuickQmlOrNetworkLibrary)
{
    const auto executable = Bundle() / "Contents/MacOS/Zelvanto";
    const auto all = NeededLibraries::All(executable);
    ASSERT_TRUE(all.contains("libQt6Widgets.so.6")) << "the needed libraries were read";
    EXPECT_EQ(HeavyLibraries(executable), std::vector<std::string>{});
}

// The same reading finds each library where it is: in the module the app loads on demand.
TEST(EngineNotLinked, EachModuleNeedsItsLibraries)
{
    const struct {
        const char* module;
        std::vector<std::string> needs;
    } cases[] = {
        {"HTMLViewerEngine.so", {"libQt6WebEngineWidgets.so.6", "libQt6Quick.so.6"}},
        {"HTTPSocketNetwork.so", {"libQt6Network.so.6"}},
    };
    for (const auto& c : cases) {
        const auto heavy = HeavyLibraries(Bundle() / "Contents/Frameworks" / c.module);
        for (const std::string& library : c.needs)
            EXPECT_NE(std::find(heavy.begin(), heavy.end(), library), heavy.end()) << c.module << " " << library;
    }
}

} // namespace
