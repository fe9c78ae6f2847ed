#include "KeptReport.h"

#include "CodeMappings.h"
#include "SignalSafeText.h"
#include "WriteAll.h"

#include "report_text/BugReportText.h"
#include "report_text/CrashedProcess.h"

#include "services/FolderItem.h"
#include "ui/Application.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace KeptReport {
namespace {

constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kNameBytes = 128;
constexpr std::size_t kDetailBytes = CrashedProcess::kMaxBytes + 16384; // room for all a hand-over holds
constexpr std::size_t kReasonBytes = CrashedProcess::kMaxLineBytes + 128;
constexpr int kFrameBytes = 2 + 16 + 1;

// Everything Keep touches: static storage, filled by Prepare().
char gFolder[kPathBytes];    // the whole folder, for the messages
char gRemainder[kPathBytes]; // the folder relative to gFolderFd (made when missing), "" when it is that
char gApp[kNameBytes];
char gExecutable[kPathBytes];
int gFolderFd = -1;
std::size_t gOpenedBytes = 0; // the part of gFolder that gFolderFd opened
int gSpareFd = -1;
int gPrepareError = 0;
std::atomic<bool> gPrepared{false};
std::atomic<bool> gBusy{false};

char gReason[kReasonBytes];
char gDetails[kDetailBytes];
char gFrameText[CrashedProcess::kMaxFrames][kFrameBytes];
std::string_view gFrameLines[CrashedProcess::kMaxFrames];
char gOut[16384];
char gMaps[256 * 1024];

// The report's lines into a file, through a static buffer; a failed write fails the whole.
class FileSink final : public BugReportText::ReportSink {
public:
    explicit FileSink(int fd) noexcept : fd_(fd) {}
    void Append(std::string_view piece) noexcept override
    {
        while (!piece.empty()) {
            if (used_ == sizeof gOut) Flush();
            const std::size_t n = std::min(piece.size(), sizeof gOut - used_);
            std::memcpy(gOut + used_, piece.data(), n);
            used_ += n;
            piece.remove_prefix(n);
        }
    }
    void EndLine() noexcept override { Append(BugReportText::kEndOfLine); }
    bool Finish() noexcept
    {
        Flush();
        return error_ == 0 && fsync(fd_) == 0;
    }
    int Error() const noexcept { return error_ ? error_ : errno; }

private:
    void Flush() noexcept
    {
        const char* data = gOut;
        while (used_ > 0 && error_ == 0) {
            const ssize_t written = write(fd_, data, used_);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) error_ = written < 0 ? errno : ENOSPC;
            else {
                data += written;
                used_ -= static_cast<std::size_t>(written);
            }
        }
        used_ = 0;
    }

    int fd_;
    std::size_t used_ = 0;
    int error_ = 0;
};

void Copy(char* to, std::size_t size, std::string_view text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// One line to standard error and one to the system log (a datagram to its socket, as syslog()
// sends, which itself may lock and allocate).
void Tell(std::string_view message) noexcept
{
    char line[kPathBytes + 256];
    SignalSafeText text(line, sizeof line);
    text << "Zelvanto: " << message << "\n";
    WriteAll(STDERR_FILENO, text.View());

    char datagram[kPathBytes + 256];
    SignalSafeText logged(datagram, sizeof datagram);
    logged << "<15>Zelvanto[" << static_cast<long>(getpid()) << "]: " << message; // user facility, debug
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, "/dev/log", sizeof "/dev/log");
    const int socketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) return;
    sendto(socketFd, logged.View().data(), logged.View().size(), MSG_DONTWAIT | MSG_NOSIGNAL,
           reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(socketFd);
}

void TellFailure(std::string_view what, int error) noexcept
{
    char line[kPathBytes + 256];
    SignalSafeText text(line, sizeof line);
    const char* description = strerrordesc_np(error);
    text << "the problem report could not be kept in " << gFolder << " (" << what << ": "
         << (description ? description : "unknown error") << ")";
    Tell(text.View());
}

// What a process short of descriptors can still free: first the spare kept for this, then standard
// input, which a process that keeps its report never reads again. False when nothing is left.
bool FreeADescriptor() noexcept
{
    static bool inputClosed = false;
    if (gSpareFd >= 0) {
        close(std::exchange(gSpareFd, -1));
        return true;
    }
    if (std::exchange(inputClosed, true)) return false;
    return close(STDIN_FILENO) == 0;
}

// open (an openat) again while descriptors have run out and one can be freed.
template <class Open>
int Opened(Open open) noexcept
{
    int fd;
    while ((fd = open()) < 0 && (errno == EMFILE || errno == ENFILE) && FreeADescriptor()) {
    }
    return fd;
}

// The crashed process's soft limits on descriptors and file size may be what ended it: a report
// that cannot be opened or is cut short would be lost.
void LiftLimits() noexcept
{
    for (const int resource : {RLIMIT_NOFILE, RLIMIT_FSIZE}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == limit.rlim_max) continue;
        limit.rlim_cur = limit.rlim_max;
        setrlimit(resource, &limit);
    }
}

// Descriptors above those a report process is given, so that none is overwritten passing them on.
int High(int fd)
{
    if (fd < 0) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (moved < 0) return fd;
    close(fd);
    return moved;
}

// Opens gFolder's deepest part that exists now: the rest is made only when a report is kept. Plain
// system calls; open is Opened or a plain open (freeing nothing in a process that has not crashed).
template <class Open>
void OpenDeepestPart(Open open) noexcept
{
    char part[kPathBytes];
    std::size_t length = std::strlen(gFolder);
    for (;;) {
        std::memcpy(part, gFolder, length);
        part[length] = '\0';
        const int fd = open(part);
        if (fd >= 0) {
            gFolderFd = High(fd);
            gOpenedBytes = length;
            break;
        }
        std::size_t slash = length;
        do --slash;
        while (slash > 0 && gFolder[slash] != '/');
        if (errno != ENOENT || slash == 0) {
            gPrepareError = errno;
            return;
        }
        length = slash;
    }
    const char* rest = gFolder + gOpenedBytes;
    Copy(gRemainder, sizeof gRemainder, *rest ? rest + 1 : "");
}

int OpenFolder(const char* path) noexcept { return open(path, O_PATH | O_DIRECTORY | O_CLOEXEC); }

// The folder moved, removed or made since start-up: the descriptor no longer leads to the path the user
// is told, or to none. Opened again then.
void FollowThePath() noexcept
{
    if (!gFolder[0]) return;
    if (gFolderFd >= 0) {
        char opened[kPathBytes];
        std::memcpy(opened, gFolder, gOpenedBytes);
        opened[gOpenedBytes] = '\0';
        struct stat now {};
        struct stat before {};
        if (stat(opened, &now) == 0 && fstat(gFolderFd, &before) == 0 && now.st_dev == before.st_dev &&
            now.st_ino == before.st_ino)
            return;
        close(std::exchange(gFolderFd, -1));
    }
    gPrepareError = 0;
    OpenDeepestPart([](const char* path) { return Opened([path] { return OpenFolder(path); }); });
}

// The folder's parts that are not there yet, made below the prepared descriptor; false with errno
// set when one cannot be. Paths relative to that descriptor need no descriptor of their own: a
// process short of them needs only the one for the file.
bool MakeFolder() noexcept
{
    if (gFolderFd < 0) {
        errno = gPrepareError;
        return false;
    }
    char part[kPathBytes];
    for (std::size_t at = 0;; ++at) {
        const char c = gRemainder[at];
        if ((c == '/' || c == '\0') && at > 0) {
            std::memcpy(part, gRemainder, at);
            part[at] = '\0';
            if (mkdirat(gFolderFd, part, 0700) != 0 && errno != EEXIST) return false;
        }
        if (c == '\0') return true;
    }
}

// name in the folder, as a path relative to the prepared descriptor.
void InFolder(SignalSafeText& path, std::string_view name) noexcept
{
    if (gRemainder[0]) path << gRemainder << "/";
    path << name;
}

// Writes the report to a short temporary name and gives it its own name only when it is complete:
// the name never points at part of a report, and never replaces another.
bool WriteReport(const BugReportText::FieldTexts& fields, long processId, char* path) noexcept
{
    // A name of its own: processes of the same number (in PID namespaces that share a home) may keep
    // at the same time, and one must never take or remove another's file.
    char temporary[kPathBytes];
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        SignalSafeText temporaryPath(temporary, sizeof temporary - 1);
        InFolder(temporaryPath, ".");
        temporaryPath << gApp << "-" << processId << "-" << static_cast<long>(now.tv_nsec) << "-" << attempt << ".tmp";
        temporary[temporaryPath.View().size()] = '\0';
        fd = Opened(
            [&] { return openat(gFolderFd, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600); });
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        TellFailure("create", errno);
        return false;
    }
    FileSink sink(fd);
    BugReportText::WriteReport(fields, sink);
    const bool written = sink.Finish();
    const int writeError = sink.Error();
    if (close(fd) != 0 || !written) {
        unlinkat(gFolderFd, temporary, 0);
        TellFailure("write", writeError);
        return false;
    }

    const UtcTime at = UtcTime::Now();
    for (long attempt = 1; attempt <= 100; ++attempt) {
        char name[kNameBytes + 64];
        SignalSafeText finalName(name, sizeof name);
        finalName << gApp << "_" << at.year << "-";
        finalName.Two(at.month) << "-";
        finalName.Two(at.day) << "-";
        finalName.Two(at.hour);
        finalName.Two(at.minute);
        finalName.Two(at.second) << "_" << processId;
        if (attempt > 1) finalName << "-" << attempt;
        finalName << ".txt";
        char relative[kPathBytes];
        SignalSafeText relativePath(relative, sizeof relative - 1);
        InFolder(relativePath, finalName.View());
        relative[relativePath.View().size()] = '\0';
        if (linkat(gFolderFd, temporary, gFolderFd, relative, 0) == 0) {
            unlinkat(gFolderFd, temporary, 0);
            SignalSafeText whole(path, kPathBytes - 1);
            whole << gFolder << "/" << finalName.View();
            path[whole.View().size()] = '\0';
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    unlinkat(gFolderFd, temporary, 0);
    TellFailure("name", error);
    return false;
}

std::string StateFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return state;
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && variable[0] == '/') home = variable;
    else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) home = user->pw_dir;
    return home.empty() ? std::string() : home + "/.local/state";
}

} // namespace

void Prepare()
{
    if (gPrepared.exchange(true)) return;
    const Ref<FolderItem> executable = Application::ExecutableFile();
    Copy(gApp, sizeof gApp, executable ? executable->Name() : std::string("Zelvanto"));
    Copy(gExecutable, sizeof gExecutable, executable ? executable->POSIXPath() : std::string());
    const std::string state = StateFolder();
    if (state.empty()) {
        gPrepareError = ENOENT;
        return;
    }
    const std::string folder = state + "/Zelvanto";
    if (folder.size() >= sizeof gFolder) {
        gPrepareError = ENAMETOOLONG;
        return;
    }
    Copy(gFolder, sizeof gFolder, folder);
    OpenDeepestPart(&OpenFolder);
    if (gFolderFd < 0) return;
    // As low as it gets: a limit lowered later still leaves its number usable.
    gSpareFd = fcntl(gFolderFd, F_DUPFD_CLOEXEC, 0);
}

bool Keep(const Crash& crash) noexcept
{
    if (!gPrepared.load() || gBusy.exchange(true)) return false;
    LiftLimits();

    char date[64];
    const UtcTime at = UtcTime::Now();
    SignalSafeText when(date, sizeof date);
    when << "Current date: " << at.year << "-";
    when.Two(at.month) << "-";
    when.Two(at.day) << " ";
    when.Two(at.hour) << ":";
    when.Two(at.minute) << ":";
    when.Two(at.second) << " UTC";

    SignalSafeText reason(gReason, sizeof gReason);
    reason << BugReportText::kCrashReasonLead << crash.reason;
    SignalSafeText details(gDetails, sizeof gDetails);
    details << when.View() << "\n\n";
    if (gExecutable[0]) details << "Executable Path: " << gExecutable << "\n";
    details << "Process ID: " << crash.processId << "\n";
    details << "Runtime.ObjectCount: " << crash.objectCount << "\n\n";
    for (std::size_t i = 0; i < crash.frames; ++i) details << crash.stack[i] << "\n";
    if (!crash.images.empty()) details << "\nBinary Images:\n" << crash.images;

    BugReportText::FieldTexts fields;
    fields.reason = reason.View();
    fields.details = details.View();

    FollowThePath();
    if (!MakeFolder()) {
        TellFailure("folder", errno);
        gBusy.store(false);
        return false;
    }
    char path[kPathBytes];
    const bool kept = WriteReport(fields, crash.processId, path);
    if (kept) {
        char line[kPathBytes + 64];
        SignalSafeText message(line, sizeof line);
        message << "the problem report was kept in " << std::string_view(path);
        Tell(message.View());
    }
    gBusy.store(false);
    return kept;
}

bool Keep(std::string_view reason, long processId, long objectCount, void* const* frames, int count) noexcept
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::size_t n =
        count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), CrashedProcess::kMaxFrames) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        char* text = gFrameText[i];
        text[0] = '0';
        text[1] = 'x';
        for (int digit = 15; digit >= 0; --digit, address >>= 4) text[2 + digit] = kDigits[address & 15];
        gFrameLines[i] = std::string_view(text, 18);
    }
    // Reading the mappings takes a descriptor, which is free again for the report's file.
    std::string_view images;
    for (;;) {
        errno = 0;
        images = CodeMappings(gMaps, sizeof gMaps);
        if (!images.empty() || (errno != EMFILE && errno != ENFILE) || !FreeADescriptor()) break;
    }
    return Keep(Crash{reason, processId, objectCount, gFrameLines, n, images});
}

} // namespace KeptReport
