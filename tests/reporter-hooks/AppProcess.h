// The built app started as a process on a display of the test's own, its debug log on standard
// error read as it comes: the crash tests crash it from outside and watch its report process.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

struct AppStart {
    std::filesystem::path executable;
    std::string display;
    std::vector<std::string> environment; // on top of the display, the log and a machine profile
    std::vector<int> blocked;             // signals blocked when it starts, as a parent may leave them
    std::vector<int> ignored;             // signals ignored when it starts (nohup, a shell's background)
    std::vector<int> inherited;           // descriptors it inherits besides 0, 1 and 2
};

class AppProcess {
public:
    explicit AppProcess(const AppStart& start);
    ~AppProcess(); // ends the app and its report process if they still run
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t Pid() const { return pid_; }
    const std::string& Log() const { return log_; }

    // Reads the log until text is in it; false when the app's log ended or the deadline (a failure
    // bound only) passed first.
    bool WaitFor(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(60));
    // The app's child processes (its report process, once one runs).
    std::vector<pid_t> Children() const;
    // Waits for the app's end: its exit code, or -signal when a signal ended it; 0 past the deadline.
    int WaitForEnd(std::chrono::seconds deadline = std::chrono::seconds(60));

private:
    enum class Read { Some, Nothing, Ended };
    Read ReadSome(int milliseconds);

    pid_t pid_ = -1;
    int logFd_ = -1;
    bool logEnded_ = false;
    std::string log_;
    int status_ = 0;
    bool ended_ = false;
};

// The form's window shown by the report process, then the report process closed (as the user would
// close the form): the crashed app's exit code, as WaitForEnd gives it.
int ExitCodeAfterTheForm(AppProcess& app);

// A signal number's bit as /proc shows signal masks ("SigBlk: 0000000000000400" has SIGSEGV's).
bool MaskHas(const std::string& statusLine, int signal);
