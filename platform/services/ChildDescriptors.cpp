#include "ChildDescriptors.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Kernels before close_range: each possible number is marked, up to the limit, at most a bounded
// count (a limit of millions would cost seconds per child).
void MarkEachCloseOnExec() noexcept
{
    constexpr rlim_t kMostMarked = 1 << 16;
    rlimit limit{};
    rlim_t last = kMostMarked;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kMostMarked) last = limit.rlim_cur;
    for (int fd = 3; static_cast<rlim_t>(fd) < last; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

void ChildDescriptors::KeepOnlyStandard(int handed) noexcept
{
    // Marked rather than closed: the launcher's own pipe that reports a failed exec to the parent
    // must stay open until exec.
    if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) MarkEachCloseOnExec();
    if (handed > 2) fcntl(handed, F_SETFD, 0);
}
