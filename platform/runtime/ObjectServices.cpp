/*
 * Implements the object, property, memory block and message services that plug-ins call, and lists
 * them in kServices under their interface names, with each row checked against the plug-in
 * signature. Registration, instance creation and the other wrappers pass C++ exceptions to
 * RaiseCurrentException, so they reach the plug-in as the pending exception. The property setters
 * report failure only as a false result. RegisterVersion stores the layout a plug-in announces,
 * and TakeAnnouncedLayout reads it and clears it, so the loader can clear it before each entry
 * call and collect it afterwards.
 */
#include "HostServices.h"

#include "ClassRegistry.h"
#include "Exceptions.h"
#include "FieldAccess.h"
#include "MemoryBlock.h"
#include "PluginHost.h"
#include "PluginRecords.h"
#include "Resolver.h"
#include "TextToolkit.h"

#include <atomic>
#include <new>

namespace {

std::atomic<int32_t> gAnnouncedLayout{0};

double GetVersion() { return Resolver::HostVersion(); }

void RegisterVersion(int32_t layout) { gAnnouncedLayout.store(layout, std::memory_order_relaxed); }

void RegisterClassRecord(REALword* record)
{
    try {
        ClassRegistry::Instance().RegisterPluginClass(record);
    } catch (...) {
        HostServices::RaiseCurrentException();
    }
}

void RegisterModuleRecord(REALword* record)
{
    try {
        PluginRecords::RegisterModule(record);
    } catch (...) {
        HostServices::RaiseCurrentException();
    }
}

void RegisterMethodRecord(REALword* record)
{
    try {
        PluginRecords::RegisterMethod(record);
    } catch (...) {
        HostServices::RaiseCurrentException();
    }
}

REALobject NewInstance(const char* className)
{
    // A null name returns nullptr without raising anything.
    if (!className) return nullptr;
    try {
        return ClassRegistry::Instance().NewInstance(className);
    } catch (...) {
        HostServices::RaiseCurrentException();
        return nullptr;
    }
}

// Async-signal-safe: no lock, no allocation; the class tables never change after registration.
void* EventInstance(REALobject obj, REALword eventId)
{
    // A null object, a zero event id or an object without a class gives nullptr, meaning there is
    // no handler.
    if (!obj || !eventId || !obj->Class()) return nullptr;
    return obj->Class()->EventFunction(eventId);
}

void LockObject(REALobject obj)
{
    if (obj) obj->Lock();
}

void UnlockObject(REALobject obj)
{
    if (obj) obj->Unlock();
}

void RaiseException(REALobject exception) { PendingException::Set(exception); }

// Writes the named property; false for an unknown property or a value its type cannot take.
template <class Write>
RBBoolean SetProp(REALobject obj, const char* name, Write write)
{
    // An exception from the write is swallowed and reported as 0, leaving nothing pending, so a
    // setter never raises.
    if (!obj || !name || !obj->Class()) return 0;
    const PropertyInfo* prop = obj->Class()->FindProperty(name);
    if (!prop) return 0;
    try {
        return write(*prop) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

RBBoolean SetPropString(REALobject obj, const char* name, REALstring value)
{
    return SetProp(obj, name, [&](const PropertyInfo& prop) {
        // Only a property declared as String takes a string; any other type returns false and the
        // property is left untouched.
        if (!Text::Same(prop.type, "String")) return false;
        FieldAccess::WritePointer(obj, prop, value);
        return true;
    });
}

RBBoolean SetPropInteger(REALobject obj, const char* name, intptr_t value)
{
    // There is no type check here: whether the property can take an integer is left to
    // WriteInteger, and its exceptions become 0 in SetProp.
    return SetProp(obj, name, [&](const PropertyInfo& prop) {
        FieldAccess::WriteInteger(obj, prop, value);
        return true;
    });
}

// The 32-bit value widens to intptr_t and follows the same path.
RBBoolean SetPropInt(REALobject obj, const char* name, int32_t value) { return SetPropInteger(obj, name, value); }

void* BlockPtr(REALmemoryBlock block) { return block ? block->Ptr() : nullptr; }

// A block made by PtrToBlock reports 0 here, because a view has no size.
intptr_t BlockSize(REALmemoryBlock block) { return block ? block->Size() : 0; }

REALmemoryBlock PtrToBlock(void* ptr)
{
    try {
        // Release hands the block's single reference over to the calling plug-in.
        return MemoryBlock::View(ptr).Release();
    } catch (...) {
        HostServices::RaiseCurrentException();
        return nullptr;
    }
}

void MessageBox(REALstring message)
{
    try {
        PluginHost::ShowMessageBox(HostString::ToUTF8(message));
    } catch (...) {
        HostServices::RaiseCurrentException();
    }
}

const HostServices::Service kServices[] = {
    HostServices::Row<REALGetRBVersionProc>("REALGetRBVersion", &GetVersion),
    HostServices::Row<RegisterPluginVersionProc>("RegisterPluginVersion", &RegisterVersion),
    HostServices::Row<PluginRegisterClassProc>("PluginRegisterClass", &RegisterClassRecord),
    HostServices::Row<PluginRegisterModuleProc>("PluginRegisterModule", &RegisterModuleRecord),
    HostServices::Row<PluginRegisterMethodProc>("PluginRegisterMethod", &RegisterMethodRecord),
    HostServices::Row<PluginNewInstanceProc>("PluginNewInstance", &NewInstance),
    HostServices::Row<GetEventInstanceProc>("GetEventInstance", &EventInstance),
    HostServices::Row<REALLockObjectProc>("REALLockObject", &LockObject),
    HostServices::Row<REALUnlockObjectProc>("REALUnlockObject", &UnlockObject),
    HostServices::Row<RuntimeRaiseExceptionProc>("RuntimeRaiseException", &RaiseException),
    HostServices::Row<REALSetPropValueStringProc>("REALSetPropValueString", &SetPropString),
    HostServices::Row<REALSetPropValueIntegerProc>("REALSetPropValueInteger", &SetPropInteger),
    HostServices::Row<REALSetPropValueIntProc>("REALSetPropValueInt", &SetPropInt),
    HostServices::Row<memoryBlockGetPtrProc>("memoryBlockGetPtr", &BlockPtr),
    HostServices::Row<memoryBlockGetSizeProc>("memoryBlockGetSize", &BlockSize),
    HostServices::Row<PtrToMemoryBlockProc>("PtrToMemoryBlock", &PtrToBlock),
    HostServices::Row<RuntimeMsgBoxProc>("RuntimeMsgBox", &MessageBox),
};

} // namespace

namespace HostServices {

std::span<const Service> ObjectServices() { return kServices; }

void RaisePending(std::string_view className, std::string_view message) noexcept
{
    try {
        // If building the exception object throws, the error is dropped and nothing becomes
        // pending.
        Ref<Object> e = Exceptions::MakeObject(className, message);
        PendingException::Set(e.Get());
    } catch (...) {
        // Out of memory while reporting: nothing more can be done here.
    }
}

void RaiseCurrentException() noexcept
{
    try {
        // Rethrows the exception in flight so it can be sorted by type. bad_alloc is caught before
        // std::exception, of which it is a kind, so running out of memory reaches the plug-in as
        // OutOfMemoryException rather than as a generic RuntimeException.
        throw;
    } catch (const RuntimeException& e) {
        PendingException::Set(e.HostObject().Get());
    } catch (const std::bad_alloc&) {
        RaisePending("OutOfMemoryException", "Out of memory");
    } catch (const std::exception& e) {
        RaisePending("RuntimeException", e.what());
    } catch (...) {
        RaisePending("RuntimeException", "Unknown C++ exception in a host service");
    }
}

int32_t TakeAnnouncedLayout() noexcept { return gAnnouncedLayout.exchange(0, std::memory_order_relaxed); }

} // namespace HostServices
