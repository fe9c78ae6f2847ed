#include "ExceptionHooks.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "DebugLog.h"
#include "GlobalExceptionHandlerQXT.h"
#include "HostServices.h"
#include "UnexpectedHandler.h"
#include "UnicodeString.h"

namespace halvoric {
namespace {

constexpr std::size_t kReserveSize = 0x100000;

constexpr char kFixedRescueText[] = "An unhandled C++ exception occurred. The application will now quit. "
                                    "A common reason for this is simply running out of memory.";
static_assert(sizeof kFixedRescueText - 1 == 125);

constinit std::atomic<REALobject> gInstance{nullptr};
constinit std::atomic<REALstring> gRescueMessage{nullptr};
constinit std::atomic<void*> gReserve{nullptr};
// Kept apart from the reserve, which the first handler releases.
constinit std::atomic<bool> gInstalled{false};
constinit std::atomic<std::terminate_handler> gOldTerminate{nullptr};
constinit std::atomic<UnexpectedHandler> gOldUnexpected{nullptr};

// Whichever handler runs first gives the memory back, once, for what follows to use.
void ReleaseReserve() { std::free(gReserve.exchange(nullptr)); }

void RaiseEventOrRescue()
{
    if (RaiseGotException(gInstance.load())) return;
    if (REALstring message = gRescueMessage.load()) {
        DebugLog(message);
        REALMessageBox(message);
    }
}

} // namespace

void SetEventTarget(REALobject object) { gInstance.store(object); }

void ForgetEventTarget(REALobject object) { gInstance.compare_exchange_strong(object, nullptr); }

void InstallHandlersOnce()
{
    if (gInstalled.exchange(true)) return;
    // Zero-filled by calloc, which leaves its pages untouched: the block counts against the system's
    // commit limit from now on, which releasing it gives back, but it costs no resident memory.
    if (void* reserve = std::calloc(1, kReserveSize)) gReserve.store(reserve);
    gOldUnexpected.store(SwapUnexpectedHandler(&UnhandledSystemExceptionHandlerQXT));
    gOldTerminate.store(std::set_terminate(&UnhandledSystemTerminateHandlerQXT));
}

void KeepRescueMessage(REALstring message) { REALUnlockString(gRescueMessage.exchange(message)); }

REALstring BuildFixedRescueMessage()
{
    return REALBuildUnicodeString(kFixedRescueText, sizeof kFixedRescueText - 1, kREALEncodingASCII);
}

void UnhandledSystemExceptionHandlerQXT()
{
    if (UnexpectedHandler previous = gOldUnexpected.load()) SwapUnexpectedHandler(previous);
    ReleaseReserve();
    RaiseEventOrRescue();
}

// After this returns the C++ runtime ends the process. A second failure meanwhile, on any
// thread, meets the previous handler again.
void UnhandledSystemTerminateHandlerQXT()
{
    if (std::terminate_handler previous = gOldTerminate.load()) std::set_terminate(previous);
    ReleaseReserve();
    RaiseEventOrRescue();
}

} // namespace halvoric
