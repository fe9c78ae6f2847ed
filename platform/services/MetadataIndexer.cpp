#include "MetadataIndexer.h"

#include "FolderItem.h"
#include "FolderWatcher.h"
#include "ThreadSignalStack.h"

#include "log/DebugLog.h"
#include "runtime/TextToolkit.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <unordered_set>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace fs = std::filesystem;

namespace {

std::atomic<int> gSettleMs{500};

constexpr std::size_t kBatchSize = 256;
constexpr auto kBatchInterval = std::chrono::milliseconds(100);

// Folders the Finder shows as one item; their insides are not indexed.
bool IsBundleName(std::string_view name)
{
    static constexpr std::string_view kExtensions[] = {".app",        ".bundle",    ".framework", ".kext",
                                                       ".plugin",     ".component", ".prefpane",  ".qlgenerator",
                                                       ".mdimporter", ".saver",     ".xpc",       ".appex"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](std::string_view ext) { return Text::EndsWith(name, ext); });
}

bool IsPseudoFileSystem(const fs::path& folder)
{
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return true;
    static constexpr unsigned long kPseudo[] = {
        PROC_SUPER_MAGIC,         SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC,      DEBUGFS_MAGIC, TRACEFS_MAGIC,      SECURITYFS_MAGIC,
        PSTOREFS_MAGIC,           BPF_FS_MAGIC,  BINFMTFS_MAGIC,     0x62656570 /* configfs */,
        0x65735543 /* fusectl */, 0x19800202 /* mqueue */};
    const auto type = static_cast<unsigned long>(info.f_type);
    return std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo);
}

// What one walk keeps: the folders it saw (to watch them) and what it reported (to report it once).
struct IndexState {
    fs::path root;
    SpotlightQueryText::Search search;
    dev_t device = 0;
    std::unordered_set<std::string> folders;
    std::unordered_set<std::string> reported;
    MetadataIndexer::Paths pending;

    bool Open()
    {
        struct stat info {};
        if (lstat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || IsPseudoFileSystem(root)) return false;
        device = info.st_dev;
        return true;
    }

    void Report(const fs::path& path)
    {
        if (reported.insert(path.string()).second) pending.push_back(path);
    }

    // Looks at one folder's entries; subfolders to walk go onto stack.
    void Scan(const fs::path& folder, std::vector<fs::path>& stack)
    {
        std::error_code ec;
        for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            struct stat info {};
            if (lstat(path.c_str(), &info) != 0) continue;
            const std::string name = path.filename().string();
            if (S_ISDIR(info.st_mode)) {
                if (Text::EndsWith(name, ".app")) {
                    if (search.applicationBundles) Report(path);
                } else if (!IsBundleName(name) && info.st_dev == device && !folders.contains(path.string())) {
                    stack.push_back(path);
                }
            } else if (S_ISREG(info.st_mode) && search.applicationFiles && FolderItem::MacTypeAt(path) == "APPL") {
                Report(path);
            }
        }
    }

    // Walks folder and everything below it that was not seen yet; false when stopped. Each folder is
    // handed to watch before it is read, so nothing made in it afterwards goes unnoticed.
    template <class Watch, class Tick>
    bool Walk(const fs::path& folder, const std::atomic<bool>& stop, Watch&& watch, Tick&& tick)
    {
        std::vector<fs::path> stack{folder};
        while (!stack.empty()) {
            if (stop.load()) return false;
            const fs::path next = std::move(stack.back());
            stack.pop_back();
            if (!folders.insert(next.string()).second) continue;
            watch(next);
            Scan(next, stack);
            tick();
        }
        return true;
    }
};

} // namespace

class MetadataIndexer::Worker : public QThread {
public:
    Worker(fs::path root, SpotlightQueryText::Search search, Sink sink) : sink_(std::move(sink))
    {
        state_.root = std::move(root);
        state_.search = search;
    }

    std::atomic<bool> stop{false};

protected:
    void run() override
    {
        const ThreadSignalStack signalStack;
        if (!state_.Open()) {
            Flush(true); // nothing to index is a first pass that found nothing
            return;
        }
        QTimer settle;
        settle.setSingleShot(true);
        std::unordered_set<std::string> changed;
        FolderWatcher watcher([&](const std::string& folder) {
            changed.insert(folder);
            settle.start(gSettleMs.load());
        });
        bool watchesLeft = true;
        auto watch = [&](const fs::path& folder) {
            if (!watchesLeft) return;
            const int error = watcher.Add(folder.string());
            // Watched, or gone already: nothing in it to wait for.
            if (error == 0 || error == ENOENT || error == ENOTDIR) return;
            if (error == ENOSPC || error == ENOMEM || error == EMFILE || error == ENFILE) {
                // The system's limit: what is watched already stays watched.
                watchesLeft = false;
                System::DebugLog("SpotlightQuery: no more folders can be watched (" +
                                 std::generic_category().message(error) + ")");
                return;
            }
            // This folder alone (one that cannot be read, say): the others are watched on.
            System::DebugLog("SpotlightQuery: " + folder.string() + " cannot be watched (" +
                             std::generic_category().message(error) + ")");
        };
        // A folder that changed is looked at again once it is quiet.
        QObject::connect(&settle, &QTimer::timeout, &settle, [&] {
            for (const std::string& folder : std::exchange(changed, {})) {
                std::error_code ec;
                if (!fs::is_directory(fs::symlink_status(folder, ec))) {
                    // Gone (the watch went with it): a folder made again at that place is new.
                    state_.folders.erase(folder);
                    continue;
                }
                std::vector<fs::path> stack;
                state_.Scan(folder, stack);
                for (const fs::path& sub : stack) state_.Walk(sub, stop, watch, [] {});
            }
            Flush();
        });

        auto lastFlush = std::chrono::steady_clock::now();
        const bool done = state_.Walk(state_.root, stop, watch, [&] {
            const auto now = std::chrono::steady_clock::now();
            if (state_.pending.size() >= kBatchSize || now - lastFlush >= kBatchInterval) {
                Flush();
                lastFlush = now;
            }
        });
        Flush(true);
        if (done && !stop.load()) exec();
    }

private:
    // The end of the first pass is reported even when it found nothing: a listener waiting for the
    // first findings learns that there are none.
    void Flush(bool endOfFirstPass = false)
    {
        if ((state_.pending.empty() && !endOfFirstPass) || stop.load()) return;
        sink_(std::exchange(state_.pending, {}));
    }

    IndexState state_;
    Sink sink_;
};

MetadataIndexer::MetadataIndexer(fs::path root, SpotlightQueryText::Search search, Sink sink)
    : worker_(std::make_unique<Worker>(std::move(root), search, std::move(sink)))
{
}

MetadataIndexer::~MetadataIndexer() { Stop(); }

void MetadataIndexer::Start() { worker_->start(QThread::LowPriority); }

void MetadataIndexer::Stop()
{
    worker_->stop.store(true);
    worker_->quit();
    worker_->wait();
}

MetadataIndexer::Paths MetadataIndexer::Walk(const fs::path& root, SpotlightQueryText::Search search)
{
    IndexState state;
    state.root = root;
    state.search = search;
    if (!state.Open()) return {};
    const std::atomic<bool> never{false};
    state.Walk(
        root, never, [](const fs::path&) {}, [] {});
    return std::move(state.pending);
}

void MetadataIndexer::SetSettleTime(int milliseconds) { gSettleMs.store(milliseconds); }
