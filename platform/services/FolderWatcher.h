#pragma once

#include "runtime/Descriptor.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class QSocketNotifier;

// Watches folders for entries made, removed, renamed or changed in them and for the folder itself
// going away, and says why a folder cannot be watched (the toolkit's watcher keeps that to itself).
// Lives on one thread, whose event loop delivers the changes; links are never followed.
class FolderWatcher {
public:
    using Changed = std::function<void(const std::string& folder)>;

    explicit FolderWatcher(Changed changed);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // 0 when folder is watched, else the system's error number: ENOSPC or ENOMEM when no more
    // folders can be watched, EMFILE or ENFILE when there is no watcher at all.
    int Add(const std::string& folder);

private:
    void ReadChanges();

    Changed changed_;
    Descriptor fd_; // declared before the notifier, so closed after it
    int setUpError_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unordered_map<int, std::string> folders_; // by watch
};
