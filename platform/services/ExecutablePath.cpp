#include "ExecutablePath.h"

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
    return running;
}

void SetExecutablePath(std::filesystem::path file) { gExecutablePath = std::move(file); }

} // namespace System
