// Corvalin's members as the app reaches them: plug-in entries bound by lookup text, and small
// helpers that take over the references those entries hand back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/EntryTable.h"
#include "runtime/HostArray.h"
#include "runtime/Ref.h"

namespace members {

extern PluginEntry<void*(REALstring)> GetExtensionFunctionAddress;
extern PluginEntry<RBBoolean()> isAvailable;
extern PluginEntry<REALobjectArray()> Platforms;
extern PluginEntry<std::int64_t()> PlatformCount;
extern PluginEntry<void()> UnloadCompiler;
extern PluginEntry<std::intptr_t(std::int64_t)> AllDeviceCount;
extern PluginEntry<void(REALobjectArray)> WaitForEvents;
extern PluginEntry<std::intptr_t()> LastError;
extern PluginEntry<REALstring()> LastErrorMessage;

extern PluginEntry<REALstring(REALobject)> PlatformProfile;
extern PluginEntry<REALstring(REALobject)> PlatformVersion;
extern PluginEntry<REALstring(REALobject)> PlatformName;
extern PluginEntry<REALstring(REALobject)> PlatformVendor;
extern PluginEntry<REALstring(REALobject)> PlatformExtensions;
extern PluginEntry<REALobjectArray(REALobject, std::int64_t)> PlatformDevices;
extern PluginEntry<std::intptr_t(REALobject, std::int64_t)> PlatformDeviceCount;

// The Handle and LastError fields of a wrapper class, read and written as the host does.
struct Fields {
    Fields(const char* handleGet, const char* handleSet, const char* lastErrorGet)
        : handle(handleGet), setHandle(handleSet), lastError(lastErrorGet)
    {
    }
    PluginEntry<std::intptr_t(REALobject)> handle;
    PluginEntry<void(REALobject, std::intptr_t)> setHandle;
    PluginEntry<std::intptr_t(REALobject)> lastError;
};
extern Fields PlatformFields;
extern Fields DeviceFields;
extern Fields EventFields;

// A CLDeviceQXT getter by its declaration ("Name as String"); nullptr when not registered.
void* DeviceGetter(const char* declaration);

// Binds the entries; every one must be supplied.
void Bind();

// Takes over an array a member returned (nil stays nil).
Ref<HostArray> Adopt(REALobjectArray array);
std::vector<Ref<Object>> Elements(REALobjectArray array);
// Takes over a string a member returned; nil is "".
std::string Text(REALstring string);
// A new wrapper of className with handle in its Handle field (set through fields, as the host
// program would).
Ref<Object> NewWrapper(const char* className, Fields& fields, const void* handle);

} // namespace members
