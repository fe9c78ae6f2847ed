/*
 * Keeps the process-wide application state in file globals: the registered Application, the
 * version, the exit code of a quit asked for before the loop runs, and the toolkit failure hook.
 * InitialiseToolkit creates the QApplication once, with a temporary message handler that routes
 * fatal start-up messages to the failure hook, then installs the toolkit translation and the
 * message box, picture and event dispatch services. A Quit before RunEventLoop is stored, and the
 * next RunEventLoop returns that code without entering the loop; during the loop it ends exec.
 * Either way the windows are closed before RunEventLoop returns.
 */
#include "Application.h"

#include "EventGuard.h"
#include "MsgBox.h"
#include "PictureServices.h"
#include "ToolkitTranslations.h"
#include "Window.h"

#include "runtime/PluginHost.h"
#include "services/FolderItem.h"
#include "services/EventDispatch.h"
#include "services/ExecutablePath.h"

#include <QApplication>

#include <cstdlib>
#include <optional>

namespace {

std::shared_ptr<Application> gApplication;
std::optional<int> gPendingExit;
bool gLoopRunning = false;
VersionInfo gVersion;
void (*gToolkitFailed)(const char* reason) = nullptr;
// The handler that was in place before ours: every message is passed on to it while the toolkit
// starts, and it is put back once QApplication exists.
QtMessageHandler gToolkitMessages = nullptr;

// While the toolkit starts: its fatal message (the platform cannot start) ends the process our way.
void ToolkitStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg && gToolkitFailed) gToolkitFailed(message.toLocal8Bit().constData());
    if (gToolkitMessages) gToolkitMessages(type, context, message);
}

} // namespace

Application::Application() = default;

Application::~Application() = default;

void Application::InitialiseToolkit(int& argc, char** argv)
{
    if (!QApplication::instance()) {
        // No graphics-context sharing is asked for here: it would make an OpenGL context at once. The
        // web view sets it up when it first loads the engine.
        gToolkitMessages = qInstallMessageHandler(&ToolkitStartMessage);
        new QApplication(argc, argv); // lives until the process ends
        qInstallMessageHandler(gToolkitMessages);
    }
    // A static local, so the translation is installed only on the first call however often this
    // runs.
    static const bool translated = InstallToolkitTranslation("qtbase");
    (void)translated;
    PluginHost::SetMessageBoxHandler([](const std::string& message) { MsgBox(message); });
    PictureServices::Install();
    EventDispatch::Install([](const std::function<void()>& handler) { EventGuard::Dispatch(handler); });
}

void Application::SetToolkitFailureHandler(void (*handler)(const char* reason)) { gToolkitFailed = handler; }

bool Application::HasDisplay()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    // A Qt GUI application on the offscreen or minimal platform shows nothing, so it counts as
    // having no display.
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

Application* Application::Current() noexcept { return gApplication.get(); }

void Application::Register(std::shared_ptr<Application> app) { gApplication = std::move(app); }

void Application::RaiseOpen()
{
    EventGuard::Dispatch([this] { Event_Open(); });
}

int Application::RunEventLoop()
{
    int code = 0;
    if (gPendingExit) {
        code = *std::exchange(gPendingExit, std::nullopt);
    } else {
        gLoopRunning = true;
        code = QApplication::exec();
        gLoopRunning = false;
        // Drops any exit code stored while the loop was ending, so it cannot cut short a later
        // loop.
        gPendingExit.reset();
    }
    // Quitting closes the windows while the toolkit still runs, not at the process's exit.
    Window::CloseAll();
    return code;
}

void Application::Quit(int exitCode)
{
    if (gLoopRunning) {
        QCoreApplication::exit(exitCode);
    } else {
        gPendingExit = exitCode;
    }
}

void Application::CancelPendingQuit() { gPendingExit.reset(); }

void Application::AddMenuHandler(std::string_view itemName, MenuHandler handler)
{
    menuHandlers_.Add(itemName, std::move(handler));
}

bool Application::HandleMenuCommand(std::string_view itemName) { return menuHandlers_.Handle(itemName); }

Ref<FolderItem> Application::ExecutableFile()
{
    const std::filesystem::path path = System::ExecutablePath();
    // An unknown executable path gives nil rather than an item for an empty path.
    if (path.empty()) return nullptr;
    return FolderItem::Make(path);
}

void Application::SetExecutablePath(std::filesystem::path file) { System::SetExecutablePath(std::move(file)); }

const VersionInfo& Application::Version() { return gVersion; }

void Application::SetVersion(VersionInfo version) { gVersion = std::move(version); }
