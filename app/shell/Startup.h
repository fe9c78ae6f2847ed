#pragma once

#include <string>

// How Zelvanto starts and ends. The framework chooses whether the application's Open event comes
// before or after the first window's; nothing relies on either order.
namespace Startup {

enum class OpenOrder { WindowFirst, ApplicationFirst };

// The whole run: toolkit, plug-ins, start-up, event loop, finalisation. Returns the exit code; ends
// with code 1 (and a message) when the toolkit finds no display.
int Main(int argc, char** argv);

// The toolkit, the plug-ins, the app's subclasses of plug-in classes and the companions; false (with
// one message) when the executable lies in no bundle, checked first, or the machine profile is
// unusable. A plug-in that did not load is named (PluginNotice) and start-up goes on.
bool Initialise(int& argc, char** argv);

// Why the app cannot start, or what it lacks, told in the debug log and on standard error, and in a
// message box when showBox: someone who started the app from the desktop sees neither of the others.
void ReportFailure(const std::string& message, bool showBox);

// Fills the plug-in entry table, creates the application object with its menu bar and menu handlers.
void EarlyStartup();
// Opens the first window and raises the application's Open event, in the given order.
void Open(OpenOrder order);
// Opens the first window, MainWindow.
void LateStartup();
// Releases the application's static state.
void Finalise();

} // namespace Startup
