// The built app crashed from outside, at moments and in set-ups where no hook used to be in force:
// signals that a library's handler takes to put back what it saw, faults before the hooks (an OpenCL
// driver, a plug-in while it loads, the plug-in notice's box), signals a parent left blocked, a fault
// on a worker thread, the bundle moved meanwhile, a thread inside the system loader. Each time the
// report form comes up in the report process and the crashed app ends with code 1.
#include "AppProcess.h"
#include "BundleCopy.h"
#include "PrivateXServer.h"
#include "TestPaths.h"

#include "runtime/FileSha256.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Start-up done: every check ran, OpenCL's included, and the Open event installed the hooks again.
constexpr char kStarted[] = "App.InitUpdate 1";
constexpr char kFormShown[] = "Window shown: BugReporter";

std::string Crashed(int signal) { return "Zelvanto crashed: Signal " + std::to_string(signal) + " on Mac OS X\n"; }

// A library added to the bundle's plug-ins with its record in the seal, so that start-up loads it.
void AddSealedPlugIn(const BundleCopy& bundle, const fs::path& library, const std::string& name)
{
    const fs::path copy = bundle.Contents() / "PlugIns" / name;
    fs::copy_file(library, copy);
    const int fd = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    std::ofstream(bundle.Contents() / "PlugIns" / "Seal.txt", std::ios::app)
        << name << ' ' << fs::file_size(copy) << ' ' << Sha256::OfFile(fd) << '\n';
    close(fd);
}

class AppCrash : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server_.Display().empty()) GTEST_SKIP() << "no private X server (Xvfb) could be started";
    }

    AppStart Start(const fs::path& executable = TestPaths::Bundle() / "Contents/MacOS/Zelvanto") const
    {
        AppStart start;
        start.executable = executable;
        start.display = server_.Display();
        return start;
    }

    // The form came and the crashed app ended with code 1 once it closed; reason names the crash.
    static void ExpectReport(AppProcess& app, const std::string& reason)
    {
        EXPECT_EQ(ExitCodeAfterTheForm(app), 1) << app.Log();
        EXPECT_NE(app.Log().find(reason), std::string::npos) << app.Log();
    }

private:
    PrivateXServer server_;
};

// PoCL's LLVM catches SIGQUIT, SIGXCPU, SIGSYS and SIGXFSZ and then puts back the actions it saw when
// it loaded, SIG_DFL for every crash signal. The app owns them: the first three report a crash
// themselves, SIGXFSZ stays ignored, and a fault after any of them is reported.
TEST_F(AppCrash, SignalsALibraryCatchesLeaveTheHooksInPlace)
{
    for (const int stray : {SIGQUIT, SIGXCPU, SIGSYS}) {
        SCOPED_TRACE(stray);
        AppProcess app(Start());
        ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
        kill(app.Pid(), stray);
        ExpectReport(app, Crashed(stray));
    }
    // Ignored at start as nohup and a shell's background job leave them: LLVM's handler would put back
    // the ignoring and leave the app without hooks.
    for (const int stray : {SIGXFSZ, SIGHUP, SIGINT}) {
        SCOPED_TRACE(stray);
        AppStart start = Start();
        start.ignored = {SIGHUP, SIGINT};
        AppProcess app(start);
        ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
        kill(app.Pid(), stray);
        kill(app.Pid(), SIGSEGV);
        ExpectReport(app, Crashed(SIGSEGV));
    }
}

// An OpenCL driver that faults in the platform query start-up makes.
TEST_F(AppCrash, ADriverFaultingInThePlatformQueryIsReported)
{
    const fs::path vendors = fs::temp_directory_path() / ("zelvanto-vendors-" + std::to_string(getpid()));
    fs::create_directories(vendors);
    std::ofstream(vendors / "faulty.icd") << ZELVANTO_FAKE_ICD << '\n';
    AppStart start = Start();
    start.environment = {"OCL_ICD_VENDORS=" + vendors.string()};
    {
        AppProcess app(start);
        ExpectReport(app, Crashed(SIGSEGV));
    }
    fs::remove_all(vendors);
}

// A plug-in that kills the app while it loads: named in the log before its code runs, and in the
// report, which its report process shows without loading it again.
TEST_F(AppCrash, APlugInThatKillsTheAppWhileLoadingIsNamedInTheReport)
{
    const std::pair<const char*, int> faults[] = {
        {"constructor", SIGSEGV}, {"segv", SIGSEGV}, {"abort", SIGABRT}, {"throw", SIGABRT}, {"thread", SIGSEGV},
    };
    BundleCopy bundle;
    AddSealedPlugIn(bundle, ZELVANTO_FAULTY_PLUGIN, "Faulty.so");
    for (const auto& [fault, signal] : faults) {
        SCOPED_TRACE(fault);
        AppStart start = Start(bundle.Executable());
        start.environment = {std::string("ZELVANTO_FAULTY=") + fault};
        AppProcess app(start);
        ExpectReport(app, Crashed(signal));
        EXPECT_NE(app.Log().find("Loading plug-in Faulty.so"), std::string::npos) << app.Log();
        EXPECT_NE(app.Log().find("Context: Loading plug-in Faulty.so"), std::string::npos) << app.Log();
        // The frames are named as the C library names them: file(symbol+offset) [address].
        EXPECT_NE(app.Log().find("/PlugIns/Faulty.so("), std::string::npos) << app.Log();
    }
}

// The notice of a missing plug-in stays up as long as the user leaves it; a crash meanwhile.
TEST_F(AppCrash, ACrashWhileThePlugInNoticeIsUpIsReported)
{
    BundleCopy bundle;
    fs::remove(bundle.Contents() / "PlugIns" / "Halvoric.so");
    AppProcess app(Start(bundle.Executable()));
    ASSERT_TRUE(app.WaitFor("Zelvanto läuft ohne diese Zusatzmodule weiter")) << app.Log();
    kill(app.Pid(), SIGSEGV);
    ExpectReport(app, Crashed(SIGSEGV));
}

// A parent that blocked the crash signals before exec: a signal from outside, a stack overflow on a
// worker thread and one on the main thread are all reported.
TEST_F(AppCrash, SignalsBlockedByTheParentAreReported)
{
    const std::vector<int> blocked = {SIGSEGV, SIGABRT, SIGTERM, SIGBUS, SIGILL, SIGFPE};
    for (const char* trigger : {"term", "overflow-worker", "overflow-main"}) {
        SCOPED_TRACE(trigger);
        int go[2];
        ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
        AppStart start = Start();
        start.blocked = blocked;
        start.inherited = {go[0]};
        start.environment = {std::string("LD_PRELOAD=") + ZELVANTO_CRASH_TRIGGER,
                             std::string("ZELVANTO_TRIGGER=") + trigger,
                             "ZELVANTO_TRIGGER_FD=" + std::to_string(go[0])};
        AppProcess app(start);
        close(go[0]);
        ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
        if (std::string(trigger) == "term") kill(app.Pid(), SIGTERM);
        else ASSERT_EQ(write(go[1], "g", 1), 1);
        ExpectReport(app, Crashed(std::string(trigger) == "term" ? SIGTERM : SIGSEGV));
        close(go[1]);
    }
}

// A fault on a worker thread: the main thread stops serving the windows (it waits with every signal
// blocked, as the faulting one does), and the crashed app ends with code 1.
TEST_F(AppCrash, AFaultOnAWorkerThreadHoldsTheMainThread)
{
    AppProcess app(Start());
    ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
    pid_t worker = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(app.Pid()) + "/task")) {
        const pid_t thread = std::stoi(task.path().filename().string());
        if (thread != app.Pid()) worker = thread;
    }
    ASSERT_NE(worker, 0);
    syscall(SYS_tgkill, app.Pid(), worker, SIGSEGV);
    ASSERT_TRUE(app.WaitFor(kFormShown)) << app.Log();
    std::ifstream status("/proc/" + std::to_string(app.Pid()) + "/task/" + std::to_string(app.Pid()) + "/status");
    std::string blocked;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) blocked = line;
    EXPECT_TRUE(MaskHas(blocked, SIGSEGV) && MaskHas(blocked, SIGTERM)) << blocked;
    ExpectReport(app, Crashed(SIGSEGV));
}

// The bundle moved while the app runs: the report process is started from the executable the app
// opened at start-up, not from the path it had then. It inherits none of the app's other descriptors.
TEST_F(AppCrash, AMovedBundleStillReportsAndPassesOnNoDescriptor)
{
    BundleCopy bundle;
    int kept[2];
    ASSERT_EQ(pipe2(kept, O_CLOEXEC), 0);
    AppStart start = Start(bundle.Executable());
    start.inherited = {kept[1]};
    AppProcess app(start);
    close(kept[1]);
    ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
    bundle.Move("Elsewhere.app");
    kill(app.Pid(), SIGSEGV);
    ASSERT_TRUE(app.WaitFor(kFormShown)) << app.Log();
    struct stat pipeStatus {};
    ASSERT_EQ(fstat(kept[0], &pipeStatus), 0);
    const std::string keptPipe = "pipe:[" + std::to_string(pipeStatus.st_ino) + "]";
    for (const pid_t report : app.Children()) {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(report) + "/fd", ec))
            EXPECT_NE(fs::read_symlink(fd.path(), ec).string(), keptPipe) << fd.path();
    }
    close(kept[0]);
    ExpectReport(app, Crashed(SIGSEGV));
}

// A crash while another thread is inside the system loader, whose lock it keeps: recording needs
// neither that lock nor malloc, and the report process names the frames.
TEST_F(AppCrash, ACrashWhileAThreadHoldsTheLoadersLockIsReported)
{
    int go[2];
    ASSERT_EQ(pipe2(go, O_CLOEXEC), 0);
    AppStart start = Start();
    start.inherited = {go[0]};
    start.environment = {std::string("LD_PRELOAD=") + ZELVANTO_CRASH_TRIGGER, "ZELVANTO_TRIGGER=loader-stuck",
                         "ZELVANTO_TRIGGER_FD=" + std::to_string(go[0]),
                         std::string("ZELVANTO_LOADER_LOCK_HOLDER=") + ZELVANTO_LOADER_LOCK_HOLDER};
    AppProcess app(start);
    close(go[0]);
    ASSERT_TRUE(app.WaitFor(kStarted)) << app.Log();
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ExpectReport(app, Crashed(SIGSEGV));
    EXPECT_EQ(app.Log().find("took too long"), std::string::npos) << app.Log();
    EXPECT_NE(app.Log().find("crash_trigger.so(_ZN12_GLOBAL__N_14WaitEPv+0x"), std::string::npos) << app.Log();
    close(go[1]);
}

} // namespace
