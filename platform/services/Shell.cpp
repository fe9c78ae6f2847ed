/*
 * Runs child processes through QProcess, either blocking inside Execute or in the background with
 * a Completed event raised afterwards. Each Start builds a fresh Process holding the QProcess, a
 * single-shot deadline timer and the collected output. Its signal connections use that timer as
 * their context object, so they end when the Process is destroyed. The helpers folder is one
 * process-wide path, worked out once from /proc/self/exe, guarded by a mutex and put first on
 * every child's PATH.
 */
#include "Shell.h"

#include "ChildDescriptors.h"
#include "EventDispatch.h"

#include <QMetaObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex gHelpersMutex;
std::optional<fs::path> gHelpersFolder;

QStringList ToQt(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& s : list) result << QString::fromStdString(s);
    return result;
}

} // namespace

// One run: the Qt process, its output and how it ended. Replaced by the next Execute.
class Shell::Process {
public:
    QProcess process;
    QTimer deadline;
    std::string output;
    std::size_t readUpTo = 0;
    int exitCode = -1;
    bool ended = false;
    bool stopped = false; // killed for its time or its output

    // A tool that never stops writing would fill the memory: past the limit it is stopped.
    void Collect()
    {
        const QByteArray more = process.readAll();
        // With a limit L and L-4 bytes already kept, a chunk of 10 bytes gives room 4: four bytes
        // are appended, and since 10 > 4 the process is killed.
        const std::size_t room = kMaxOutputBytes - std::min(output.size(), kMaxOutputBytes);
        output.append(more.constData(), std::min(static_cast<std::size_t>(more.size()), room));
        if (static_cast<std::size_t>(more.size()) > room && !stopped) {
            // The flag later turns the exit code into -1 in finish.
            stopped = true;
            process.kill();
        }
    }
};

Shell::Shell() = default;

Shell::~Shell()
{
    if (!process_) return;
    // Disconnecting first keeps the kill's finished signal away from handlers that capture this
    // shell while it is being destroyed.
    process_->process.disconnect();
    process_->deadline.disconnect();
    if (process_->process.state() != QProcess::NotRunning) {
        process_->process.kill();
        process_->process.waitForFinished(1000);
    }
}

void Shell::Execute(std::string_view command) { Start("/bin/sh", {"-c", std::string(command)}); }

void Shell::Execute(std::string_view command, std::string_view parameters)
{
    std::string line(command);
    // Empty parameters leave the command as it is; otherwise they follow after one space.
    if (!parameters.empty()) line += " " + std::string(parameters);
    Execute(line);
}

void Shell::ExecuteProgram(const std::string& program, const std::vector<std::string>& arguments, int handed)
{
    Start(program, arguments, handed);
}

// The program runs in the background of a shell that ends at once: nothing here waits on it, and
// it leaves no zombie behind. The shell says whether the program is there (127 when not).
bool Shell::StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    // Inside the script "sh" is $0 and $1 is the program, so "$@" is the program followed by its
    // arguments; the backgrounded command lets the shell exit at once.
    std::vector<std::string> line{"-c", "command -v \"$1\" >/dev/null || exit 127; \"$@\" </dev/null >/dev/null 2>&1 &",
                                  "sh", program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    Shell shell;
    shell.SetTimeOut(10000);
    shell.ExecuteProgram("/bin/sh", line);
    // True only when the shell exited normally with 0, so a missing program (127) or a timeout
    // gives false.
    return shell.ErrorCode() == 0;
}

void Shell::Start(const std::string& program, const std::vector<std::string>& arguments, int handed)
{
    if (process_) {
        // A new run replaces the old one, which must not report later.
        process_->process.disconnect();
        // The old Process is then destroyed when process_ is replaced on the next line.
        Close();
    }
    process_ = std::make_unique<Process>();
    Process* run = process_.get();
    const bool async = mode_ == kAsynchronous;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A default search path is used when the environment has no PATH.
    const QString path = environment.value("PATH", "/usr/local/bin:/usr/bin:/bin");
    environment.insert("PATH", QString::fromStdString(HelpersFolder().string()) + ":" + path);
    run->process.setProcessEnvironment(environment);
    run->process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the program is executed.
    run->process.setChildProcessModifier([handed] { ChildDescriptors::KeepOnlyStandard(handed); });

    auto finish = [this, run, async](int exitCode) {
        // finished, errorOccurred and the synchronous path may all call finish; only the first
        // call counts.
        if (run->ended) return;
        run->Collect();
        run->deadline.stop();
        run->exitCode = run->stopped ? -1 : exitCode;
        run->ended = true;
        // Raised from the event loop, never from inside QProcess's own signal, so the handler may
        // delete this shell.
        if (async)
            QMetaObject::invokeMethod(
                &run->deadline, [this] { EventDispatch::Raise([this] { Event_Completed(); }); }, Qt::QueuedConnection);
    };
    // Tying the connections to the deadline timer ends them together with this Process.
    QObject::connect(&run->process, &QProcess::readyRead, &run->deadline, [run] { run->Collect(); });
    QObject::connect(
        &run->process, &QProcess::finished, &run->deadline,
        [finish](int code, QProcess::ExitStatus status) { finish(status == QProcess::NormalExit ? code : -1); });
    QObject::connect(&run->process, &QProcess::errorOccurred, &run->deadline, [finish](QProcess::ProcessError error) {
        // Only a failed start is treated as the end here.
        if (error == QProcess::FailedToStart) finish(-1);
    });
    run->deadline.setSingleShot(true);
    // The kill leads to the finished signal, and finish then reports -1 because stopped is set.
    QObject::connect(&run->deadline, &QTimer::timeout, &run->deadline, [run] {
        run->stopped = true;
        run->process.kill();
    });

    run->process.start(QString::fromStdString(program), ToQt(arguments));
    if (!async) {
        // A synchronous caller cannot Write during the run, so the child sees the end of its input
        // at once.
        run->process.closeWriteChannel();
        // A timeout below 0 waits without limit; when the start fails, the waits are skipped.
        if (run->process.waitForStarted(-1) && !run->process.waitForFinished(timeoutMs_ < 0 ? -1 : timeoutMs_)) {
            run->stopped = true;
            run->process.kill();
            run->process.waitForFinished(-1);
        }
        finish(run->exitCode); // a no-op when the finished signal came
        return;
    }
    // Only asynchronous runs need the timer; a synchronous run is bounded by waitForFinished.
    if (timeoutMs_ >= 0) run->deadline.start(timeoutMs_);
}

std::string Shell::Result() const { return process_ ? process_->output : std::string(); }

std::string Shell::ReadAll()
{
    if (!process_) return {};
    Poll();
    // output only grows during a run, so readUpTo never passes its size. After 10 bytes and a
    // ReadAll, 5 more bytes yield just those 5.
    std::string unread = process_->output.substr(process_->readUpTo);
    process_->readUpTo = process_->output.size();
    return unread;
}

// Before the run has ended there is no exit code yet, so -1.
int Shell::ErrorCode() const { return process_ && process_->ended ? process_->exitCode : -1; }

bool Shell::IsRunning() const { return process_ && process_->process.state() != QProcess::NotRunning; }

void Shell::Write(std::string_view text)
{
    // Text written when no process is running is dropped.
    if (IsRunning()) process_->process.write(text.data(), static_cast<qint64>(text.size()));
}

void Shell::WriteLine(std::string_view text) { Write(std::string(text) + "\n"); }

void Shell::Close()
{
    if (!IsRunning()) return;
    process_->process.kill();
    process_->process.waitForFinished(1000);
}

void Shell::Poll()
{
    // After the end finish has already collected the rest, so only a running process is read.
    if (process_ && process_->process.state() != QProcess::NotRunning) process_->Collect();
}

fs::path Shell::HelpersFolder()
{
    std::lock_guard lock(gHelpersMutex);
    if (!gHelpersFolder) {
        std::error_code ec;
        // On failure executable is empty and the result is the relative "../Helpers";
        // /opt/App/Contents/MacOS/app gives /opt/App/Contents/Helpers.
        const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
        gHelpersFolder = (executable.parent_path() / ".." / "Helpers").lexically_normal();
    }
    return *gHelpersFolder;
}

void Shell::SetHelpersFolder(fs::path folder)
{
    std::lock_guard lock(gHelpersMutex);
    // Later calls to HelpersFolder return this path without working it out.
    gHelpersFolder = std::move(folder);
}
