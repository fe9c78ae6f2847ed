/*
 * Registers the class SignalHandlerQXT: Close and SetEventHandler work on an object, and the
 * shared methods set dispositions, poll and clear the raised flags, read recorded stacks and send
 * signals. The methods that install a handler write gSignals before the disposition goes in, so a
 * signal arriving just after installation already sees the collect and raisesFlag settings. Event
 * targets stay locked in the table's slots until Close, the destructor, or a Default or Ignore
 * disposition gives them up.
 */
#include "SignalHandlerQXT.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

#include "Exceptions.h"
#include "HostServices.h"
#include "Registration.h"
#include "SignalDisposition.h"
#include "SignalTable.h"
#include "UnicodeString.h"

namespace tormelin {
namespace {

// Raises the OutOfBoundsException the host program sees for a signalIndex outside 0 to 63.
bool CheckIndex(std::intptr_t signalIndex, const char* methodName)
{
    // Signals 0 to 63 pass; targets exist for 0 to 31 only, so callers that need a slot check that
    // too.
    if (IsSignalIndex(signalIndex)) return true;
    RaiseOutOfBoundsException(signalIndex, SignalIndexBounds{methodName});
    return false;
}

// An Integer argument as the int a system call takes; false when it does not fit, so that a
// large value is never truncated into another signal or process (2^32 would become PID 0).
bool AsInt(std::intptr_t value, int& out)
{
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// The new target is locked before it goes in and the old one unlocked only after it is out,
// so an object held by nothing but its slot is never unlocked twice or used after release.
void ReplaceTarget(int signal, REALobject target)
{
    if (target != nullptr) REALLockObject(target);
    if (REALobject previous = gSignals.instances[signal].exchange(target, std::memory_order_acq_rel))
        REALUnlockObject(previous);
}

void Close(REALobject self)
{
    if (self == nullptr) return;
    // One object may be the target of several signals, each slot holding its own lock from
    // ReplaceTarget; the compare-exchange clears only slots still holding self and unlocks once
    // per slot cleared.
    for (std::atomic<REALobject>& slot : gSignals.instances) {
        REALobject expected = self;
        if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) REALUnlockObject(self);
    }
}

RBBoolean SetEventHandler(REALobject self, std::intptr_t signalIndex, RBBoolean collectStackTrace)
{
    if (!CheckIndex(signalIndex, "SetEventHandler")) return false;
    const int signal = static_cast<int>(signalIndex);
    // Signals 32 to 63 pass CheckIndex but fail here, before anything is changed.
    if (signal >= kTargetSlots) return false; // no slot to raise the event from
    PrepareHandlerContext();
    gSignals.stacks[signal].collect.store(collectStackTrace != 0);
    // raisesFlag false is what makes SignalStatus report kSignalEvent for this signal.
    gSignals.raisesFlag[signal].store(false);
    // On failure the slot keeps its previous target.
    if (!InstallDisposition(signal, Disposition::Event)) return false;
    // The target goes in only after the handler: a signal in between finds the old target, or
    // none.
    ReplaceTarget(signal, self);
    return true;
}

RBBoolean IsFlagSet(std::intptr_t signalIndex)
{
    if (!CheckIndex(signalIndex, "IsFlagSet")) return false;
    // Acquire pairs with the release store in RecordArrival.
    return gSignals.raisedFlag[signalIndex].load(std::memory_order_acquire);
}

void ClearFlags()
{
    // All 64 flags; recorded stacks stay.
    for (std::atomic<bool>& flag : gSignals.raisedFlag) flag.store(false);
}

void ClearFlag(std::intptr_t signalIndex)
{
    if (CheckIndex(signalIndex, "ClearFlag")) gSignals.raisedFlag[signalIndex].store(false);
}

void ClearStacktrace(std::intptr_t signalIndex)
{
    // Only the frame count is zeroed; the next arrival with collection on records afresh.
    if (CheckIndex(signalIndex, "ClearStacktrace")) ForgetRecordedStack(static_cast<int>(signalIndex));
}

// The recorded stack symbolised now: the signal handler itself only kept return addresses.
REALstringArray QueryStacktrace(std::intptr_t signalIndex, std::intptr_t skip)
{
    if (!CheckIndex(signalIndex, "QueryStacktrace")) return nullptr;
    REALarray lines = REALCreateArray(kREALArrayString, -1);
    if (lines == nullptr) return nullptr;
    void* frames[kMaxFrames];
    const int count = CopyRecordedStack(static_cast<int>(signalIndex), frames);
    // A negative skip counts as 0; the default 2 drops the handler and the kernel trampoline,
    // frames 0 and 1. Count 10 with skip 2 symbolises frames 2 to 9.
    const std::intptr_t first = skip < 0 ? 0 : skip;
    if (first >= count) return static_cast<REALstringArray>(lines);
    const int wanted = count - static_cast<int>(first);
    // One block from backtrace_symbols, freed as a whole below; when it is null each line goes in
    // as nil.
    char** symbols = backtrace_symbols(frames + first, wanted);
    for (int i = 0; i < wanted; ++i) {
        const char* line = symbols != nullptr ? symbols[i] : nullptr;
        REALstring text = line != nullptr ? REALBuildUnicodeString(line, static_cast<std::int64_t>(std::strlen(line)),
                                                                   kREALEncodingUTF8)
                                          : nullptr;
        REALInsertArrayValueString(lines, i, text);
        REALUnlockString(text);
    }
    std::free(symbols);
    return static_cast<REALstringArray>(lines);
}

RBBoolean SetFlagHandler(std::intptr_t signalIndex, RBBoolean collectStackTrace)
{
    if (!CheckIndex(signalIndex, "SetFlagHandler")) return false;
    const int signal = static_cast<int>(signalIndex);
    PrepareHandlerContext();
    gSignals.stacks[signal].collect.store(collectStackTrace != 0);
    gSignals.raisesFlag[signal].store(true);
    // Cleared so an arrival under an earlier disposition does not count.
    gSignals.raisedFlag[signal].store(false);
    // An event target in the slot stays held, but the flag handler never raises its event.
    return InstallDisposition(signal, Disposition::Flag);
}

std::intptr_t SignalStatus(std::intptr_t signalIndex)
{
    if (!CheckIndex(signalIndex, "SignalStatus")) return 0;
    return DispositionStatus(static_cast<int>(signalIndex));
}

// SetDefaultHandler and SetIgnore: the slot's event target is given up once the handler is gone.
bool RestoreSystemDisposition(int signal, Disposition disposition)
{
    gSignals.raisesFlag[signal].store(false);
    // Cleared before the system disposition goes in, so no stale flag outlives our handler.
    gSignals.raisedFlag[signal].store(false);
    if (!InstallDisposition(signal, disposition)) return false;
    // Signals 32 and up have no slot; after a failed install the target is kept.
    if (signal < kTargetSlots) ReplaceTarget(signal, nullptr);
    return true;
}

RBBoolean SetDefaultHandler(std::intptr_t signalIndex)
{
    if (!CheckIndex(signalIndex, "SetDefaultHandler")) return false;
    return RestoreSystemDisposition(static_cast<int>(signalIndex), Disposition::Default);
}

RBBoolean SetIgnore(std::intptr_t signalIndex)
{
    if (!CheckIndex(signalIndex, "SetIgnore")) return false;
    // Only SetIgnore turns collection off; SetDefaultHandler leaves it as it was.
    gSignals.stacks[signalIndex].collect.store(false);
    return RestoreSystemDisposition(static_cast<int>(signalIndex), Disposition::Ignore);
}

// alarm replaces any pending alarm, and 0 cancels it; SIGALRM follows when it expires.
void Alarm(std::intptr_t seconds) { alarm(static_cast<unsigned>(seconds)); }

RBBoolean SendSignalToSelf(std::intptr_t signalNumber)
{
    int signal = 0;
    return AsInt(signalNumber, signal) && raise(signal) == 0;
}

RBBoolean SendSignal(std::intptr_t processId, std::intptr_t signalNumber)
{
    int pid = 0;
    int signal = 0;
    // Both values must fit an int; kill then takes the POSIX meanings of pid, such as 0 for the
    // caller's process group.
    return AsInt(processId, pid) && AsInt(signalNumber, signal) && kill(pid, signal) == 0;
}

// Instance methods: the host passes the object as self.
MethodRecord gMethods[] = {
    MakeMethod(&Close, "Close"),
    MakeMethod(&SetEventHandler,
               "SetEventHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean"),
};

MethodRecord gSharedMethods[] = {
    MakeMethod(&IsFlagSet, "IsFlagSet(signalIndex as integer) as boolean"),
    MakeMethod(&ClearFlags, "ClearFlags"),
    MakeMethod(&ClearFlag, "ClearFlag(signalIndex as integer)"),
    MakeMethod(&ClearStacktrace, "ClearStacktrace(signalIndex as integer)"),
    MakeMethod(&QueryStacktrace, "QueryStacktrace(signalIndex as integer, skip as integer = 2) as string()"),
    MakeMethod(&SetFlagHandler,
               "SetFlagHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean"),
    MakeMethod(&SignalStatus, "SignalStatus(signalIndex as integer) as integer"),
    MakeMethod(&SetDefaultHandler, "SetDefaultHandler(signalIndex as integer) as boolean"),
    MakeMethod(&SetIgnore, "SetIgnore(signalIndex as integer) as boolean"),
    MakeMethod(&Alarm, "alarm(seconds as integer)"),
    MakeMethod(&SendSignalToSelf, "SendSignalToSelf(Signal as integer) as boolean"),
    MakeMethod(&SendSignal, "SendSignal(PID as integer, Signal as integer) as boolean"),
};

EventRecord gEvents[] = {
    MakeEvent("Signal(n as integer)"),
};

// These values must match the constants in SignalHandlerQXT.h, which SignalStatus returns.
ConstantRecord gConstants[] = {
    MakeConstant("kSignalDefault = 1"),
    MakeConstant("kSignalIgnored = 2"),
    MakeConstant("kSignalEvent = 3"),
    MakeConstant("kSignalFlag = 4"),
};

// Close as destructor, so a destroyed object leaves no slot holding it.
ClassRecord gSignalHandlerQXTRecord = MakeClassRecord({
    .name = "SignalHandlerQXT",
    .destructor = &Close,
    .properties = {},
    .methods = Table(gMethods),
    .events = Table(gEvents),
    .constants = Table(gConstants),
    .sharedMethods = Table(gSharedMethods),
});

} // namespace

void RaiseSignalEvent(REALobject target, int signal)
{
    using SignalEvent = void (*)(REALobject, std::intptr_t);
    // CachedOnly: no lookup in signal context, since PrepareHandlerContext readied the host's
    // event service before any handler was installed.
    void* function = FindEventFunction(target, gEvents[0], ServiceLookup::CachedOnly);
    if (function != nullptr) reinterpret_cast<SignalEvent>(function)(target, signal);
}

ClassRecord* SignalHandlerQXTClass() { return &gSignalHandlerQXTRecord; }

} // namespace tormelin
