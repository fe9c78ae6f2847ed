#include "UnderRoot.h"

#include "Machine.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zelvanto::machine {

namespace {

constexpr int kMaxLinks = 40; // as many as the kernel follows on one path

std::atomic<bool> gKernelResolution{true};

Descriptor Failed(int error)
{
    errno = error;
    return {};
}

// Where the kernel has no openat2: one component at a time, each opened without following it, so
// what is looked at is what was checked.
Descriptor Walk(int rootFd, const fs::path& relative, int flags)
{
    std::vector<Descriptor> folders; // resolved folders below the root, innermost last
    const auto current = [&] { return folders.empty() ? rootFd : folders.back().get(); };
    std::deque<std::string> pending;
    for (const fs::path& part : relative) pending.push_back(part.string());
    int links = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!folders.empty()) folders.pop_back();
            continue;
        }
        Descriptor at(::openat(current(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!at) return {};
        struct stat info {};
        if (::fstat(at.get(), &info) != 0) return {};
        if (S_ISLNK(info.st_mode) && pending.empty() && (flags & O_NOFOLLOW))
            return Descriptor(::openat(current(), part.c_str(), flags));
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks) return Failed(ELOOP);
            std::string target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(at.get(), "", target.data(), target.size());
            if (length <= 0) return Failed(ENOENT);
            target.resize(static_cast<std::size_t>(length));
            const fs::path link(target);
            if (link.is_absolute()) folders.clear();
            const fs::path parts = link.relative_path();
            pending.insert(pending.begin(), parts.begin(), parts.end());
            continue;
        }
        if (pending.empty()) {
            // Replaced by a link since it was looked at: refused rather than followed.
            return Descriptor(::openat(current(), part.c_str(), flags | O_NOFOLLOW));
        }
        if (!S_ISDIR(info.st_mode)) return Failed(ENOTDIR);
        folders.push_back(std::move(at));
    }
    return Descriptor(::openat(current(), ".", flags));
}

long OpenInRoot(int rootFd, const fs::path& name, int flags)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    return ::syscall(SYS_openat2, rootFd, name.c_str(), &how, sizeof how);
}

// A container's system-call filter may refuse openat2 itself with EPERM, where a kernel without it
// says ENOSYS; the root folder itself, which any openat2 may open, tells the two apart.
bool RefusedBySandbox(int rootFd)
{
    const Descriptor probe(static_cast<int>(OpenInRoot(rootFd, ".", O_PATH | O_CLOEXEC)));
    return !probe && errno == EPERM;
}

Descriptor Resolve(int rootFd, const fs::path& relative, int flags)
{
    if (gKernelResolution) {
        const long fd = OpenInRoot(rootFd, relative.empty() ? fs::path(".") : relative, flags);
        const int error = errno;
        // EAGAIN: a rename on the way kept the kernel from vouching for a "..": the walk decides.
        if (fd >= 0 || (error != ENOSYS && error != EAGAIN && error != EPERM)) return Descriptor(static_cast<int>(fd));
        if (error == EPERM && !RefusedBySandbox(rootFd)) return Failed(EPERM);
        if (error != EAGAIN) gKernelResolution = false; // asked once: the kernel will not learn it
    }
    return Walk(rootFd, relative, flags);
}

} // namespace

Descriptor openUnderRoot(const fs::path& root, const fs::path& path, int flags)
{
    const auto normal = [](const fs::path& p) {
        std::error_code ec;
        fs::path n = fs::absolute(p, ec).lexically_normal();
        if (!n.has_filename() && n != n.root_path()) n = n.parent_path(); // no trailing separator
        return n;
    };
    const fs::path top = normal(root);
    fs::path relative = normal(path).lexically_relative(top);
    if (relative.empty() || *relative.begin() == "..") return Failed(EXDEV);
    if (relative == ".") relative.clear();
    const Descriptor rootFd(::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!rootFd) return {};
    return Resolve(rootFd.get(), relative, flags);
}

Descriptor openOnDisk(const fs::path& path, int flags)
{
    return openUnderRoot(currentMachine().rootFolder(), path, flags);
}

void useKernelResolution(bool use) { gKernelResolution = use; }

} // namespace zelvanto::machine
