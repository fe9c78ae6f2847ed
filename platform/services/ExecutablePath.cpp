#include "ExecutablePath.h"

#include <string_view>
#include <system_error>

namespace {

std::filesystem::path gExecutablePath;

} // namespace

namespace System {

std::filesystem::path ExecutablePath()
{
    if (!gExecutablePath.empty()) return gExecutablePath;
    std::error_code error;
    std::filesystem::path running = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // A file removed or replaced since it started reads back with this mark; its name and folder are
    // still the ones it ran as.
    static constexpr std::string_view kRemoved = " (deleted)";
    const std::string& text = running.native();
    if (text.ends_with(kRemoved) && !std::filesystem::exists(running, error))
        return std::filesystem::path(text.substr(0, text.size() - kRemoved.size()));
    return running;
}

void SetExecutablePath(std::filesystem::path file) { gExecutablePath = std::move(file); }

} // namespace System
