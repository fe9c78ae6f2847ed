#include "Startup.h"

#include "App.h"
#include "core/Impressum2016.h"
#include "core/MenuBar1.h"
#include "core/PluginNotice.h"

#include "checks/MainWindow.h"
#include "reporter/BugReporter.h"
#include "reporter/CrashHooks.h"
#include "CrashReportProcess.h"
#include "report_text/CrashedProcess.h"
#include "reporter/MyGlobalExceptionHandlerQXT.h"
#include "reporter/MySignalHandlerQXT.h"

#include "companions/Companions.h"
#include "entries/NSExceptionQXTEntries.h"
#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"
#include "services/FolderItem.h"
#include "log/DebugLog.h"
#include "ui/EventGuard.h"
#include "ui/FontConfigurationPreload.h"
#include "ui/MsgBox.h"
#include "ui/PictureObject.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Why the executable lies in no bundle folder; nothing when its Contents/Resources is there.
std::optional<std::string> MissingBundleFolder()
{
    const Ref<FolderItem> executable = Application::ExecutableFile();
    if (!executable) return "the running executable is unknown";
    const std::filesystem::path resources = executable->Path().parent_path().parent_path() / "Resources";
    if (FolderItem::Make(resources)->Directory()) return std::nullopt;
    // A folder there that cannot be reached now (no descriptor or no memory left) is not missing.
    const int folder = ::open(resources.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        ::close(folder);
        return std::nullopt;
    }
    if (errno != ENOENT && errno != ENOTDIR) return resources.string() + " cannot be read: " + std::strerror(errno);
    return "its executable must lie in Zelvanto.app/Contents/MacOS, beside the bundle's Resources, PlugIns and "
           "Frameworks (no bundle folder: " +
           resources.string() + " is missing)";
}

// What keeps the process from opening the files or mapping the memory a toolkit starts with (its
// plug-ins, fonts, connection and wake-up pipes), if anything: the toolkit takes either for a
// display that is not there.
std::optional<std::string> ResourceShortage()
{
    constexpr int kToolkitDescriptors = 16;
    int opened[kToolkitDescriptors];
    int count = 0;
    while (count < kToolkitDescriptors && (opened[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++count;
    const int error = errno;
    for (int i = 0; i < count; ++i) ::close(opened[i]);
    if (count < kToolkitDescriptors) return std::strerror(error);
    constexpr std::size_t kToolkitBytes = 64 << 20;
    void* memory = ::mmap(nullptr, kToolkitBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return std::strerror(errno);
    ::munmap(memory, kToolkitBytes);
    return std::nullopt;
}

// Instead of the toolkit's abort: it could not reach a display.
[[noreturn]] void NoDisplay(const char* reason)
{
    // Its own words advise reinstalling: for the debug log only.
    System::DebugLog(std::string("The toolkit cannot start: ") + reason);
    if (const std::optional<std::string> shortage = ResourceShortage()) {
        Startup::ReportFailure("Zelvanto cannot start: " + *shortage, false);
        std::_Exit(1);
    }
    Startup::ReportFailure("Zelvanto cannot start: it needs a display, and none answers. Run it under Xvfb "
                           "(xvfb-run -a) or on Qt's offscreen platform (QT_QPA_PLATFORM=offscreen).",
                           false);
    std::_Exit(1); // inside the toolkit's constructor: nothing may be torn down
}

} // namespace

namespace Startup {

int Main(int argc, char** argv)
{
    if (CrashReportProcess::Requested(argc, argv)) return CrashReportProcess::Run(argc, argv);
    // Before any plug-in, OpenCL driver, module or toolkit library is loaded: a crash from here on
    // shows the report form.
    CrashHooks::InstallFirst();
    Application::SetToolkitFailureHandler(&NoDisplay);
    bool initialised = false;
    {
        // The font configuration (dozens of files) is read while the plug-ins are checked and loaded.
        const FontConfigurationPreload fonts;
        initialised = Initialise(argc, argv);
    }
    if (!initialised) return 1;
    EarlyStartup();
    Open(OpenOrder::WindowFirst);
    const int exitCode = Application::RunEventLoop();
    Finalise();
    return exitCode;
}

bool Initialise(int& argc, char** argv)
{
    Application::InitialiseToolkit(argc, argv);
    CrashHooks::TakeBack(); // the toolkit's platform plug-in and what it brought
    if (const std::optional<std::string> missing = MissingBundleFolder()) {
        // Outside its bundle the app has no pictures and no plug-ins, and could show no window.
        ReportFailure("Zelvanto cannot start: " + *missing, Application::HasDisplay());
        return false;
    }
    NSExceptionQXTClass::Register(); // before the companions, so that it carries our C++ type
    // The report process needs none for its form, and a plug-in that crashed the app must not end
    // the report of it too.
    const std::vector<PluginHost::LoadResult> plugins =
        CrashedProcess::Current() ? std::vector<PluginHost::LoadResult>() : PluginHost::LoadBundlePlugins();
    MySignalHandlerQXT::RegisterClass();
    MyGlobalExceptionHandlerQXT::RegisterClass();
    try {
        Companions::Register();
        Companions::SetPictureMaker(&PictureObject::FromImage);
    } catch (const std::exception& error) {
        // An unusable machine profile: nothing could be checked.
        ReportFailure(std::string("Zelvanto cannot start: ") + error.what(), Application::HasDisplay());
        return false;
    }
    // Said once the app is sure to start, by the app itself; a report process has a crash to show instead.
    if (!CrashedProcess::Current()) {
        if (const std::optional<std::string> notice = PluginNotice::Text(plugins))
            ReportFailure(*notice, Application::HasDisplay());
    }
    return true;
}

void ReportFailure(const std::string& message, bool showBox)
{
    System::DebugLog(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    if (showBox) MsgBox(message);
}

void EarlyStartup()
{
    EntryTable::Fill();
    auto app = std::make_shared<App>();
    app->SetMenuBar(MenuBar1::Get());
    Application::Register(app);
    App* self = app.get();
    app->AddMenuHandler("AppleAbout", [self] { return self->AppleAbout_Action(); });
    app->AddMenuHandler("AboutUpdate", [self] { return self->AboutUpdate_Action(); });
}

void Open(OpenOrder order)
{
    Application& app = App::Instance();
    if (order == OpenOrder::ApplicationFirst) app.RaiseOpen();
    // Building the first window runs application code (its pictures, its tests) before any event
    // loop: what it raises goes to App.Event_UnhandledException, as from any event.
    EventGuard::Dispatch([] { LateStartup(); });
    if (order == OpenOrder::WindowFirst) app.RaiseOpen();
}

void LateStartup() { MainWindow::Get(); }

void Finalise()
{
    Impressum2016Cache::Release();
    MenuBar1::Release();
    BugReporter::buf = nullptr; // the reserve; the hook objects stay for the process's last moments
}

} // namespace Startup
