#pragma once

#include "MenuHandlerTable.h"

#include "runtime/Ref.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class FolderItem;
class MenuBar;
class RuntimeException;

// The application's version as its bundle declares it.
struct VersionInfo {
    int MajorVersion = 0, MinorVersion = 0, BugVersion = 0, NonReleaseVersion = 0;
    std::string LongVersion;  // "Zelvanto 1.0.0, © 2016 ..."
    std::string ShortVersion; // "1.0.0"
    std::string PackageInfo;  // type and creator code
};

// The framework's application class. One object of a subclass is registered as the application
// object; it owns the application's menu handlers and receives the Open and UnhandledException events.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the toolkit's application once, before any window. Installs the message box that
    // plug-ins reach through the host, and the event guard for the services' events.
    static void InitialiseToolkit(int& argc, char** argv);
    // Runs in place of the toolkit's abort when it cannot start (no display answers), with the
    // toolkit's reason; it must end the process. Without one the toolkit aborts.
    static void SetToolkitFailureHandler(void (*handler)(const char* reason));

    // Whether a window can reach a screen, asked before the toolkit starts (which aborts without one):
    // an X server or Wayland compositor that accepts a connection now. The headless platforms
    // (offscreen, minimal) count as none.
    static bool DisplayAvailable();

    // Whether windows reach a screen: false for the headless toolkit platforms (offscreen, minimal),
    // where a modal box would wait for ever.
    static bool HasDisplay();

    // The registered application object, or nullptr before one is registered.
    static Application* Current() noexcept;
    // Registers app as the application object (nullptr unregisters); it lives until replaced.
    static void Register(std::shared_ptr<Application> app);

    // Raises the Open event inside the event guard.
    void RaiseOpen();

    // Runs the event loop until Quit, then closes the open windows; returns the exit code. Returns at
    // once when Quit came first.
    static int RunEventLoop();
    // Ends the event loop with exitCode (also when called before the loop runs).
    static void Quit(int exitCode = 0);
    // Forgets a Quit that came while the loop was not running (tests that run the loop again).
    static void CancelPendingQuit();

    std::shared_ptr<::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBar(std::shared_ptr<::MenuBar> menuBar) { menuBar_ = std::move(menuBar); }

    // Binds handler to the menu item with this name (names compare case-insensitively).
    void AddMenuHandler(std::string_view itemName, MenuHandler handler);
    // Runs the handler bound to itemName; false when there is none or it did not handle the command.
    bool HandleMenuCommand(std::string_view itemName);

    // The running executable (nil when unknown); tests may place it in a bundle of their own.
    static Ref<FolderItem> ExecutableFile();
    static void SetExecutablePath(std::filesystem::path file);
    static const VersionInfo& Version();
    static void SetVersion(VersionInfo version);

    virtual void Event_Open() {}
    // True when the exception was dealt with and the application goes on.
    virtual bool Event_UnhandledException(RuntimeException&) { return false; }

private:
    std::shared_ptr<::MenuBar> menuBar_;
    MenuHandlerTable menuHandlers_;
};
