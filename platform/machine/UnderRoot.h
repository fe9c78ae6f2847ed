// Opening a path of a Mac disk the way the Mac would: every component, links included, is looked up
// under the disk's root folder. An absolute link starts again at the root and ".." stops there, so no
// path of the disk leads to a file of the host.
#pragma once

#include "runtime/Descriptor.h"

#include <filesystem>

namespace zelvanto::machine {

using ::Descriptor;

// `path`, a path on this machine at or below `root`, opened with open(2)'s `flags`; a final link is
// followed under the root too, unless the flags say O_NOFOLLOW. Without a descriptor (errno set) when a part is
// missing, the links loop, or the path does not lie below the root (EXDEV).
Descriptor openUnderRoot(const std::filesystem::path& root, const std::filesystem::path& path, int flags);

// The same under the machine's root folder: for every path taken from the Mac's disk.
Descriptor openOnDisk(const std::filesystem::path& path, int flags);

// Tests: whether the kernel resolves (openat2, where it has it) or the walk that stands in for it.
void useKernelResolution(bool use);

} // namespace zelvanto::machine
