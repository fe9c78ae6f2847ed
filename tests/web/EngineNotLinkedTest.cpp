// The app's executable (which also runs as the crash-report process) loads no web engine at start:
// neither it nor any library it needs names the engine or the Quick and QML libraries behind it.

#include "NeededLibraries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeavy = {"WebEngine", "Quick", "Qml", "Positioning"};

std::vector<std::string> HeavyLibraries(const std::filesystem::path& file)
{
    std::vector<std::string> found;
    for (const std::string& name : NeededLibraries::All(file))
        for (const std::string& heavy : kHeavy)
            if (name.find(heavy) != std::string::npos) found.push_back(name);
    return found;
}

std::filesystem::path Bundle() { return std::getenv("ZELVANTO_BUNDLE"); }

TEST(EngineNotLinked, TheExecutableNeedsNoEngineQuickOrQmlLibrary)
{
    const auto executable = Bundle() / "Contents/MacOS/Zelvanto";
    const auto all = NeededLibraries::All(executable);
    ASSERT_TRUE(all.contains("libQt6Widgets.so.6")) << "the needed libraries were read";
    EXPECT_EQ(HeavyLibraries(executable), std::vector<std::string>{});
}

// The same reading finds the engine where it is: in the module the viewer loads.
TEST(EngineNotLinked, TheWebModuleNeedsTheEngine)
{
    const auto heavy = HeavyLibraries(Bundle() / "Contents/Frameworks/HTMLViewerEngine.so");
    EXPECT_NE(std::find(heavy.begin(), heavy.end(), "libQt6WebEngineWidgets.so.6"), heavy.end());
    EXPECT_NE(std::find(heavy.begin(), heavy.end(), "libQt6Quick.so.6"), heavy.end());
}

} // namespace
