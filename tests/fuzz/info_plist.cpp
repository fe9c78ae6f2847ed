// Info.plist (XML or binary) on any bytes, read through Bundle::open on a bundle of its own.
#include "FuzzCheck.h"
#include "machine/Bundle.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using zelvanto::machine::Bundle;

namespace {
// One bundle per process, removed at exit; each input rewrites its Info.plist.
struct FuzzBundle {
    fs::path folder = fs::temp_directory_path() / ("fuzz-info-plist-" + std::to_string(getpid())) / "Some.app";
    fs::path plist = folder / "Contents" / "Info.plist";
    FuzzBundle()
    {
        fs::create_directories(folder / "Contents" / "MacOS");
        std::ofstream(folder / "Contents" / "MacOS" / "Some");
    }
    ~FuzzBundle()
    {
        std::error_code ec;
        fs::remove_all(folder.parent_path(), ec);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzBundle bundle;
    std::ofstream(bundle.plist, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto opened = Bundle::open(bundle.folder);
    if (!opened) return 0;
    if (const auto identifier = opened->identifier()) fuzzCheck(!hasNul(*identifier), "no NUL in the identifier");
    if (const auto executable = opened->executable())
        fuzzCheck(executable->parent_path() == bundle.folder / "Contents" / "MacOS",
                  "the executable stays in the bundle");
    return 0;
}
