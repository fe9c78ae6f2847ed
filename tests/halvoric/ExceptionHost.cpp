/*
 * Loads Halvoric.so once, registers two subclasses of GlobalExceptionHandlerQXT, and lets tests
 * create them and capture message boxes. A TestExceptionHandler writes its name for each
 * GotException call; a SilentExceptionHandler adds no methods. NewHandler and NewSilentHandler
 * create instances by the class names that Load registers, so Load comes first.
 */
#include "ExceptionHost.h"

#include "BundlePlugin.h"
#include "ForkedChild.h"
#include "runtime/ClassRegistry.h"
#include "runtime/PluginHost.h"

#include <unistd.h>

namespace ExceptionHost {

PluginEntry<void(REALstring)> InstallSystemExceptionHandlerQXT{
    "ExceptionHandlerGlobalsQXT.InstallSystemExceptionHandlerQXT(Message as string = \"\")"};

namespace {

struct TestExceptionHandler : REALobjectStruct {
    std::string name;
};

struct SilentExceptionHandler : REALobjectStruct {};

void OnGotException(REALobject self)
{
    const auto* handler = dynamic_cast<const TestExceptionHandler*>(self);
    // gettid equals getpid only on the process's first thread, which tells main-thread calls apart
    // from others.
    const std::string line = "GotException " + (handler ? handler->name : std::string("?")) +
                             (gettid() == getpid() ? " main\n" : " other\n");
    WriteOut(line.c_str());
}

} // namespace

bool Load()
{
    // The function-local static runs the load and registration once, and later calls return that
    // first result.
    static const bool loaded = LoadBundlePlugin("Halvoric.so", [] {
        ClassRegistry& classes = ClassRegistry::Instance();
        classes.RegisterSubclass<TestExceptionHandler>("TestExceptionHandler", "GlobalExceptionHandlerQXT",
                                                       {{"GotException", reinterpret_cast<void*>(&OnGotException)}});
        classes.RegisterSubclass<SilentExceptionHandler>("SilentExceptionHandler", "GlobalExceptionHandlerQXT", {});
    });
    return loaded;
}

Ref<REALobjectStruct> NewHandler(const char* name)
{
    Ref<TestExceptionHandler> handler = ClassRegistry::Instance().New<TestExceptionHandler>("TestExceptionHandler");
    handler->name = name;
    return handler;
}

Ref<REALobjectStruct> NewSilentHandler() { return ClassRegistry::Instance().New("SilentExceptionHandler"); }

void RecordMessageBoxes()
{
    PluginHost::SetMessageBoxHandler([](const std::string& text) { WriteOut(("MsgBox: " + text + "\n").c_str()); });
}

} // namespace ExceptionHost
