#pragma once

#include <filesystem>

namespace System {

// The running executable; empty when unknown. Tests may place it in a bundle of their own, and what
// is found relative to it (the bundle's modules) follows.
std::filesystem::path ExecutablePath();
// An empty path restores the running one.
void SetExecutablePath(std::filesystem::path file);

} // namespace System
