/*
 * Loads plug-in libraries and runs each one's REALPluginMain once, passing the resolver through
 * which the plug-in registers its classes. LoadBundlePlugins finds the PlugIns folder, reads the
 * seal, and LoadFolder checks every .so against it before LoadLibrary opens it. Each skip is
 * logged and returned as a LoadResult. gLoadMutex serializes loading, while a Loading object
 * publishes the library's name for crash paths and puts back the app's signal actions after the
 * library has run.
 */
#include "PluginHost.h"

#include "BundleLibrary.h"
#include "ClassInfo.h"
#include "Exceptions.h"
#include "HostServices.h"
#include "KeptSignals.h"
#include "Resolver.h"
#include "log/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace {

std::mutex gLoadMutex;
std::set<void*> gLoaded;  // dlopen handles whose REALPluginMain has run
std::mutex gHandlerMutex; // apart: a plug-in may show a message while it loads

PluginHost::MessageBoxHandler& Handler()
{
    static PluginHost::MessageBoxHandler handler;
    return handler;
}

// The handler shows windows, which only the thread that installed it (the toolkit's) may do.
// Halvoric calls from whatever thread the C++ runtime gave up on.
std::thread::id gHandlerThread;

PluginHost::LoadResult Skipped(const std::filesystem::path& path, PluginFailure failure, std::string error)
{
    System::DebugLog("Plug-in skipped: " + path.string() + ": " + error);
    return {path, failure, std::move(error)};
}

// Two buffers in turn: a crash path reading the last name is never overwritten by the next one.
char gLoadingNames[2][256];
// Read without a lock, so a crash or signal path can name the plug-in; it points at one of the two
// buffers or at the empty literal.
std::atomic<const char*> gLoadingNow{""};
// Changed only under gLoadMutex, since Loading is constructed only inside LoadLibrary.
unsigned gLoadingTurn = 0;

// Names the plug-in as loading while it lives.
class Loading {
public:
    explicit Loading(const std::filesystem::path& path)
    {
        char* name = gLoadingNames[gLoadingTurn++ % 2];
        const std::string file = path.filename().string();
        // Names longer than 255 bytes are cut so the terminator still fits.
        const std::size_t length = std::min(file.size(), sizeof gLoadingNames[0] - 1);
        std::memcpy(name, file.data(), length);
        name[length] = '\0';
        gLoadingNow.store(name);
        System::DebugLog("Loading plug-in " + file);
    }
    ~Loading()
    {
        gLoadingNow.store("");
        // Runs after the entry point, or after a failed open, because loading is declared before
        // the open in LoadLibrary; any kept action the library replaced is put back.
        KeptSignals::TakeBack();
    }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

} // namespace

namespace PluginHost {

const char* LoadingNow() noexcept { return gLoadingNow.load(); }

LoadResult LoadLibrary(const std::filesystem::path& path, const PluginSeal::Record* record)
{
    std::lock_guard lock(gLoadMutex);
    const Loading loading(path);
    const BundleLibrary::Loaded loaded = BundleLibrary::Load(path, record, RTLD_NOW | RTLD_LOCAL, "REALPluginMain");
    if (!loaded.handle) return Skipped(path, loaded.failure, loaded.error);
    // Already running: never call the entry twice.
    if (!gLoaded.insert(loaded.handle).second) return {path, PluginFailure::None, {}};
    const auto entry = reinterpret_cast<REALPluginMainProc>(loaded.entry);
    // Clears any layout left from an earlier announcement, so the value read after the entry
    // belongs to this plug-in.
    HostServices::TakeAnnouncedLayout();
    PendingException::Scope scope;
    entry(Resolver::Function());
    // An exception raised while registering is only logged; the library still counts as loaded.
    if (Ref<Object> raised = scope.Finish()) {
        const ClassInfo* cls = raised->Class();
        System::DebugLog("Plug-in " + path.filename().string() + " raised " + (cls ? cls->name : "an exception") +
                         " while registering");
    }
    int32_t layout = HostServices::TakeAnnouncedLayout();
    System::DebugLog("Plug-in loaded: " + path.filename().string() +
                     (layout ? " (record layout " + std::to_string(layout) + ")" : std::string()));
    return {path, PluginFailure::None, {}};
}

std::vector<LoadResult> LoadFolder(const std::filesystem::path& folder, const PluginSeal* seal)
{
    std::vector<std::filesystem::path> libraries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".so" && !it->is_directory(ec)) libraries.push_back(it->path());
    }
    // Any directory error stops the scan, and then nothing in the folder is loaded.
    if (ec) {
        System::DebugLog("Plug-in folder not readable: " + folder.string() + ": " + ec.message());
        return {};
    }
    // Loading in file-name order keeps the sequence the same on every run, for example a.so before
    // b.so.
    std::sort(libraries.begin(), libraries.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    std::vector<LoadResult> results;
    if (!seal) {
        for (const auto& path : libraries) results.push_back(LoadLibrary(path));
        return results;
    }
    for (const std::string& line : seal->unreadable)
        System::DebugLog("Plug-in seal " + (folder / PluginSeal::kFileName).string() + ", " + line);
    for (const auto& path : libraries) {
        const PluginSeal::Record* record = seal->Find(path.filename().string());
        results.push_back(record ? LoadLibrary(path, record)
                                 : Skipped(path, PluginFailure::NotInSeal, "not in the bundle's seal"));
    }
    // Records with no matching file come last, in seal order, as Missing; the path is built as
    // folder plus name, which matches the form of the scanned paths.
    for (const PluginSeal::Record& record : seal->records) {
        const std::filesystem::path path = folder / record.name;
        if (std::find(libraries.begin(), libraries.end(), path) == libraries.end())
            results.push_back(Skipped(path, PluginFailure::Missing, "missing"));
    }
    return results;
}

std::filesystem::path BundlePluginsFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // The executable's grandparent directory: /opt/App/bin/app gives /opt/App/PlugIns. An
    // unreadable link gives an empty path.
    return exe.parent_path().parent_path() / "PlugIns";
}

std::vector<LoadResult> LoadBundlePlugins()
{
    std::filesystem::path folder = BundlePluginsFolder();
    System::DebugLog("Loading plug-ins from " + folder.string());
    const std::optional<PluginSeal> seal = PluginSeal::Read(folder / PluginSeal::kFileName);
    if (!seal) System::DebugLog("Plug-ins checked without a seal: no readable seal in " + folder.string());
    return LoadFolder(folder, seal ? &*seal : nullptr);
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(gHandlerMutex);
    Handler() = std::move(handler);
    gHandlerThread = std::this_thread::get_id();
}

void ShowMessageBox(const std::string& messageUTF8)
{
    // The handler is copied under the lock and called outside it, so a handler that installs a new
    // one or shows another message does not deadlock; a call from any other thread goes to the
    // debug log.
    MessageBoxHandler handler;
    {
        std::lock_guard lock(gHandlerMutex);
        if (gHandlerThread == std::this_thread::get_id()) handler = Handler();
    }
    if (handler) handler(messageUTF8);
    else System::DebugLog(messageUTF8);
}

} // namespace PluginHost
