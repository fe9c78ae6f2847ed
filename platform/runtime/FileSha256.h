#pragma once

#include <string>

// A file's SHA-256 for the plug-in seal, in lower-case hex.
namespace Sha256 {

// The digest of the whole file open as fd, read from its start whatever its position; empty when the
// file cannot be read to its end.
std::string OfFile(int fd);

} // namespace Sha256
