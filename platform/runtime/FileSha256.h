#pragma once

#include <string>

// A file's SHA-256 for the plug-in seal, in lower-case hex. The kernel's hashing socket computes it
// where the kernel offers one: the check runs at every start, and that way it touches no library
// pages. Where it does not (no AF_ALG, a seccomp filter), libgcrypt computes it.
namespace Sha256 {

enum class Source { Kernel, Library };

struct Result {
    enum class State { Digest, Unavailable, Unreadable };
    State state = State::Unavailable;
    std::string hex; // with Digest
};

// The digest of the whole file open as fd, read from its start whatever its position. Unavailable
// when the source cannot hash here; Unreadable when the file cannot be read to its end.
Result OfFile(int fd, Source source);

// The kernel, else the library; empty when the file cannot be read.
std::string OfFile(int fd);

} // namespace Sha256
