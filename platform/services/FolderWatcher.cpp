#include "FolderWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                        IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

} // namespace

FolderWatcher::FolderWatcher(Changed changed)
    : changed_(std::move(changed)), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (!fd_) {
        setUpError_ = errno;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { ReadChanges(); });
}

FolderWatcher::~FolderWatcher() = default; // the notifier goes before the descriptor it watches

int FolderWatcher::Add(const std::string& folder)
{
    if (!fd_) return setUpError_;
    const int watch = inotify_add_watch(fd_.get(), folder.c_str(), kFolderEvents);
    if (watch < 0) return errno;
    folders_[watch] = folder;
    return 0;
}

void FolderWatcher::ReadChanges()
{
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(fd_.get(), buffer, sizeof buffer);
        if (got <= 0) return; // drained (EAGAIN), or nothing more to read
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // Changes were lost: every folder is looked at again.
                for (const auto& [watch, folder] : folders_) changed_(folder);
                continue;
            }
            const auto it = folders_.find(event.wd);
            if (it == folders_.end()) continue;
            if (event.mask & IN_IGNORED) {
                folders_.erase(it); // the folder went, and its watch with it
                continue;
            }
            const std::string folder = it->second;
            // A folder moved elsewhere is watched again where the walk finds it.
            if (event.mask & IN_MOVE_SELF) {
                inotify_rm_watch(fd_.get(), event.wd);
                folders_.erase(it);
            }
            changed_(folder);
        }
    }
}
