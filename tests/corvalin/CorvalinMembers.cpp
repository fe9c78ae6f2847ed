/*
 * Defines the plug-in entries declared in the header, each tied to the member whose lookup text it
 * carries, plus the per-class Fields triples for platforms, devices and events. Bind fills the
 * entry table and checks that every entry was supplied. The remaining helpers take ownership of
 * the arrays and strings that entries return. NewWrapper builds a class instance and stores a
 * handle in it through the class's own Handle setter entry.
 */
#include "CorvalinMembers.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/HostString.h"
#include "runtime/Registry.h"

namespace members {

PluginEntry<void*(REALstring)> GetExtensionFunctionAddress{
    "OpenCLQXT.GetExtensionFunctionAddress(name as string) as ptr"};
PluginEntry<RBBoolean()> isAvailable{"OpenCLQXT.isAvailable as boolean"};
PluginEntry<REALobjectArray()> Platforms{"OpenCLQXT.Platforms as CLPlatformQXT()"};
PluginEntry<std::int64_t()> PlatformCount{"OpenCLQXT.PlatformCount as Int64"};
PluginEntry<void()> UnloadCompiler{"OpenCLQXT.UnloadCompiler"};
PluginEntry<std::intptr_t(std::int64_t)> AllDeviceCount{"OpenCLQXT.AllDeviceCount(types as Int64) as integer"};
PluginEntry<void(REALobjectArray)> WaitForEvents{"OpenCLQXT.WaitForEvents(events() as CLEventQXT)"};
PluginEntry<std::intptr_t()> LastError{"OpenCLQXT.LastError.Get"};
PluginEntry<REALstring()> LastErrorMessage{"OpenCLQXT.LastErrorMessage.Get"};

PluginEntry<REALstring(REALobject)> PlatformProfile{"CLPlatformQXT.Profile as string"};
PluginEntry<REALstring(REALobject)> PlatformVersion{"CLPlatformQXT.Version as string"};
PluginEntry<REALstring(REALobject)> PlatformName{"CLPlatformQXT.Name as string"};
PluginEntry<REALstring(REALobject)> PlatformVendor{"CLPlatformQXT.Vendor as string"};
PluginEntry<REALstring(REALobject)> PlatformExtensions{"CLPlatformQXT.Extensions as string"};
PluginEntry<REALobjectArray(REALobject, std::int64_t)> PlatformDevices{
    "CLPlatformQXT.Devices(types as Int64) as CLDeviceQXT()"};
PluginEntry<std::intptr_t(REALobject, std::int64_t)> PlatformDeviceCount{
    "CLPlatformQXT.DeviceCount(types as Int64) as integer"};

// Each triple binds the Handle getter, Handle setter and LastError getter of one wrapper class by
// their lookup text.
Fields PlatformFields{"CLPlatformQXT.Handle.Get", "CLPlatformQXT.Handle.Set", "CLPlatformQXT.LastError.Get"};
Fields DeviceFields{"CLDeviceQXT.Handle.Get", "CLDeviceQXT.Handle.Set", "CLDeviceQXT.LastError.Get"};
Fields EventFields{"CLEventQXT.Handle.Get", "CLEventQXT.Handle.Set", "CLEventQXT.LastError.Get"};

void* DeviceGetter(const char* declaration)
{
    // The declaration is appended to the class prefix, so "Name as String" is looked up as
    // "CLDeviceQXT.Name as String".
    return Registry::Instance().FindFunction(std::string("CLDeviceQXT.") + declaration);
}

void Bind()
{
    EntryTable::Fill();
    // EXPECT rather than ASSERT keeps the loop going, so every unsupplied entry is reported, each
    // named by its streamed text.
    for (const PluginEntryBase* entry : EntryTable::Entries()) EXPECT_TRUE(entry->Supplied()) << entry->Text();
}

Ref<HostArray> Adopt(REALobjectArray array) { return Ref<HostArray>::Adopt(HostArray::From(array)); }

std::vector<Ref<Object>> Elements(REALobjectArray array)
{
    Ref<HostArray> adopted = Adopt(array);
    // A nil array adopts to an empty Ref, which yields an empty vector.
    return adopted ? adopted->Objects() : std::vector<Ref<Object>>{};
}

// Adopting the string means its reference is released once the UTF-8 copy is made.
std::string Text(REALstring string) { return HostString::ToUTF8(StringRef::Adopt(string)); }

Ref<Object> NewWrapper(const char* className, Fields& fields, const void* handle)
{
    Ref<Object> wrapper = ClassRegistry::Instance().New(className);
    // The pointer is stored as an integer through the class's setter entry rather than written
    // into the field directly.
    fields.setHandle(wrapper.Get(), reinterpret_cast<std::intptr_t>(handle));
    return wrapper;
}

} // namespace members
