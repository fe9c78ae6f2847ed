// The three real plug-in libraries of the bundle in this host.
#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

namespace {

// Each entry is named by the plug-in's declaration text; EntryTable::Fill in the set-up resolves
// them against the loaded libraries, and the template argument is the C signature the test calls
// through.
PluginEntry<REALobjectArray(int64_t)> AllDevices{"OpenCLQXT.AllDevices(types as Int64) as CLDeviceQXT()"};
PluginEntry<RBBoolean(REALobject, intptr_t, RBBoolean)> SetEventHandler{
    "SignalHandlerQXT.SetEventHandler(signalIndex as integer, CollectStackTrace as boolean = false) as boolean"};
PluginEntry<RBBoolean(intptr_t)> SendSignalToSelf{"SignalHandlerQXT.SendSignalToSelf(Signal as integer) as boolean"};
PluginEntry<RBBoolean(intptr_t)> SetDefaultHandler{
    "SignalHandlerQXT.SetDefaultHandler(signalIndex as integer) as boolean"};
PluginEntry<void(REALobject)> Close{"SignalHandlerQXT.Close"};
PluginEntry<void(REALobject)> HandlerInit{"GlobalExceptionHandlerQXT.__init"};

// Written from inside the signal handler, hence volatile sig_atomic_t; the signal test reads it
// after SendSignalToSelf returns.
volatile std::sig_atomic_t gSignalSeen = 0;

class MySignalHandler : public Object {
public:
    // Registered below as the subclass's "Signal(n as integer)" event; it stores the signal number
    // it receives.
    static void Signal(REALobject, intptr_t n) { gSignalSeen = static_cast<std::sig_atomic_t>(n); }
};

class MyGlobalExceptionHandler : public Object {
public:
    // Empty on purpose: the plug-in constructor only has to find this event on the subclass.
    static void GotException(REALobject) {}
};

class RealPlugins : public ::testing::Test {
protected:
    // Runs once before all three tests. Loading must come before EntryTable::Fill so the entries
    // can resolve, and the subclasses are registered before any test creates one.
    static void SetUpTestSuite()
    {
        // Checked against the seal the build wrote: the three match their records.
        const std::filesystem::path folder = TestPaths::Bundle() / "Contents" / "PlugIns";
        seal = PluginSeal::Read(folder / PluginSeal::kFileName);
        // A seal that cannot be read is passed as null; the first test then requires that it was
        // read and holds three records.
        results = PluginHost::LoadFolder(folder, seal ? &*seal : nullptr);
        missing = EntryTable::Fill();
        ClassRegistry& classes = ClassRegistry::Instance();
        classes.RegisterSubclass<MySignalHandler>(
            "MySignalHandler", "SignalHandlerQXT",
            {{"Signal(n as integer)", reinterpret_cast<void*>(&MySignalHandler::Signal)}});
        classes.RegisterSubclass<MyGlobalExceptionHandler>(
            "MyGlobalExceptionHandler", "GlobalExceptionHandlerQXT",
            {{"GotException", reinterpret_cast<void*>(&MyGlobalExceptionHandler::GotException)}});
    }
    static inline std::optional<PluginSeal> seal;
    static inline std::vector<PluginHost::LoadResult> results;
    static inline std::size_t missing = 0;
};

TEST_F(RealPlugins, TheThreeLibrariesLoadTogetherAndTheirTextsResolve)
{
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->records.size(), 3U);
    std::vector<std::string> loaded;
    for (const auto& r : results) {
        if (r.Loaded()) loaded.push_back(r.path.filename());
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"Corvalin.so", "Halvoric.so", "Tormelin.so"}));
    EXPECT_EQ(missing, 0u);
    EXPECT_TRUE(HandlerInit.Supplied());

    // Adopt takes the returned array as it is; the check on UBound only asks for a usable array,
    // not for any device to exist.
    Ref<HostArray> devices = Ref<HostArray>::Adopt(HostArray::From(AllDevices(4)));
    ASSERT_TRUE(devices);
    EXPECT_GE(devices->UBound(), -1);
}

TEST_F(RealPlugins, TheAppSubclassEventRunsFromTheSignalHandler)
{
    Ref<MySignalHandler> handler = ClassRegistry::Instance().New<MySignalHandler>("MySignalHandler");
    ASSERT_TRUE(SetEventHandler(handler.Get(), SIGUSR2, 0));
    EXPECT_EQ(handler->RefCount(), 2); // the plug-in holds its event target
    EXPECT_TRUE(SendSignalToSelf(SIGUSR2));
    EXPECT_EQ(gSignalSeen, SIGUSR2);
    // Close drops the plug-in's hold on its event target, so the count is back to the test's
    // single reference.
    Close(handler.Get());
    EXPECT_EQ(handler->RefCount(), 1);
    // Restores the default action for SIGUSR2 so later code in the process does not reach the
    // plug-in's handler.
    EXPECT_TRUE(SetDefaultHandler(SIGUSR2));
}

TEST_F(RealPlugins, AnExceptionHandlerSubclassIsSeenByThePluginConstructor)
{
    // Saved and put back at the end so the handler the plug-in installs does not outlive this
    // test.
    std::terminate_handler before = std::get_terminate();
    Ref<Object> handler = ClassRegistry::Instance().New("MyGlobalExceptionHandler");
    EXPECT_NE(std::get_terminate(), before); // installed only because the event was found
    std::set_terminate(before);
}

} // namespace
