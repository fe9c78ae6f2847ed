#pragma once
// What the app-core tests share: a bundle of the test's own, and the toolkit.

#include "../ui/UiTestSupport.h"
#include "TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

// Zelvanto.app/Contents/{MacOS,Resources} in a fresh temporary folder, with the application's
// executable path pointing into it. Removed again at the end.
class TempBundle {
public:
    TempBundle()
    {
        std::string pattern = (fs::temp_directory_path() / "zelvanto-bundle-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(Contents() / "MacOS");
        fs::create_directories(Resources());
        Application::SetExecutablePath(Contents() / "MacOS" / "Zelvanto");
    }
    ~TempBundle()
    {
        Application::SetExecutablePath({});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TempBundle(const TempBundle&) = delete;
    TempBundle& operator=(const TempBundle&) = delete;

    fs::path Contents() const { return root_ / "Zelvanto.app" / "Contents"; }
    fs::path Resources() const { return Contents() / "Resources"; }

    // Copies every file the build put into the real bundle's Resources folder.
    void CopyBuiltResources() const
    {
        const fs::path built = TestPaths::Bundle() / "Contents" / "Resources";
        for (const auto& entry : fs::directory_iterator(built))
            fs::copy_file(entry.path(), Resources() / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

    // The built bundle's modules (Contents/Frameworks), linked into this bundle.
    void LinkBuiltFrameworks() const
    {
        fs::create_directory_symlink(TestPaths::Bundle() / "Contents" / "Frameworks", Contents() / "Frameworks");
    }

private:
    fs::path root_;
};
