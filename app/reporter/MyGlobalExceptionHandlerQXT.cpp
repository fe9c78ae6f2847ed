#include "MyGlobalExceptionHandlerQXT.h"

#include "CrashHandoff.h"

#include "runtime/ClassRegistry.h"

namespace {
constexpr char kClassName[] = "MyGlobalExceptionHandlerQXT";
} // namespace

bool MyGlobalExceptionHandlerQXT::RegisterClass()
{
    return ClassRegistry::Instance().RegisterSubclass<MyGlobalExceptionHandlerQXT>(
               kClassName, "GlobalExceptionHandlerQXT",
               {{"GotException", reinterpret_cast<void*>(&MyGlobalExceptionHandlerQXT::Event_GotException)}}) != nullptr;
}

bool MyGlobalExceptionHandlerQXT::Available()
{
    return ClassRegistry::Instance().Find(kClassName) != nullptr;
}

Ref<MyGlobalExceptionHandlerQXT> MyGlobalExceptionHandlerQXT::New()
{
    return ClassRegistry::Instance().New<MyGlobalExceptionHandlerQXT>(kClassName);
}

void MyGlobalExceptionHandlerQXT::Event_GotException(REALobject) noexcept
{
    // Another thread may be anywhere in the toolkit; the form runs in a process of its own.
    CrashHandoff::Report("C++ exception");
}
