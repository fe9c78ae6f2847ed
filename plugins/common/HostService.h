// The host's services, looked up by name through the resolver REALPluginMain was given.
//
// Each service's function pointer is cached after the first lookup that finds it; a lookup that
// finds nothing is repeated on the next use. The cache is constant-initialised lock-free memory,
// so CachedHostService() may be called from a signal handler; HostService() may call the
// resolver and must not be.
#pragma once

#include "plugin_abi.h"

// id, the name passed to the resolver, the service's function type
// clang-format off
#define PLUGIN_HOST_SERVICES(X)                                                                  \
    X(GetRBVersion, "REALGetRBVersion", REALGetRBVersionProc)                                   \
    X(RegisterPluginVersion, "RegisterPluginVersion", RegisterPluginVersionProc)                \
    X(RegisterClass, "PluginRegisterClass", PluginRegisterClassProc)                            \
    X(RegisterModule, "PluginRegisterModule", PluginRegisterModuleProc)                         \
    X(RegisterMethod, "PluginRegisterMethod", PluginRegisterMethodProc)                         \
    X(NewInstance, "PluginNewInstance", PluginNewInstanceProc)                                  \
    X(GetEventInstance, "GetEventInstance", GetEventInstanceProc)                               \
    X(LockObject, "REALLockObject", REALLockObjectProc)                                         \
    X(UnlockObject, "REALUnlockObject", REALUnlockObjectProc)                                   \
    X(LockString, "REALLockString", REALLockStringProc)                                         \
    X(UnlockString, "REALUnlockString", REALUnlockStringProc)                                   \
    X(BuildString, "REALBuildString", REALBuildStringProc)                                      \
    X(BuildStringWithEncoding, "REALBuildStringWithEncoding", REALBuildStringWithEncodingProc)  \
    X(SetStringEncoding, "REALSetStringEncoding", REALSetStringEncodingProc)                    \
    X(GetStringEncoding, "REALGetStringEncoding", REALGetStringEncodingProc)                    \
    X(ConvertString, "REALConvertString", REALConvertStringProc)                                \
    X(GetStringData, "PluginGetStringData", PluginGetStringDataProc)                            \
    X(DisposeStringData, "PluginDisposeStringData", PluginDisposeStringDataProc)                \
    X(RaiseException, "RuntimeRaiseException", RuntimeRaiseExceptionProc)                       \
    X(SetPropValueString, "REALSetPropValueString", REALSetPropValueStringProc)                 \
    X(SetPropValueInteger, "REALSetPropValueInteger", REALSetPropValueIntegerProc)              \
    X(SetPropValueInt, "REALSetPropValueInt", REALSetPropValueIntProc)                          \
    X(UBound, "RuntimeUBound", RuntimeUBoundProc)                                               \
    X(ReadStringArray, "RuntimeDirectReadStringArray", RuntimeDirectReadStringArrayProc)        \
    X(ReadObjectArray, "RuntimeDirectReadObjectArray", RuntimeDirectReadObjectArrayProc)        \
    X(CreateArray, "RuntimeArrayCreateSingleDimBoundedArray",                                   \
        RuntimeArrayCreateSingleDimBoundedArrayProc)                                             \
    X(ObjectArrayInsertProc, "PluginObjectArrayInsertProc", PluginArrayInsertProcProc)          \
    X(IntegerArrayInsertProc, "PluginIntegerArrayInsertProc", PluginArrayInsertProcProc)        \
    X(UInt64ArrayInsertProc, "PluginUInt64ArrayInsertProc", PluginArrayInsertProcProc)          \
    X(StringArrayInsertProc, "PluginStringArrayInsertProc", PluginArrayInsertProcProc)          \
    X(AnyArrayInsertProc, "RuntimeArrayDirectGetInsertProc", PluginArrayInsertProcProc)         \
    X(MemoryBlockGetPtr, "memoryBlockGetPtr", memoryBlockGetPtrProc)                            \
    X(MemoryBlockGetSize, "memoryBlockGetSize", memoryBlockGetSizeProc)                         \
    X(PtrToMemoryBlock, "PtrToMemoryBlock", PtrToMemoryBlockProc)                               \
    X(LockPictureDescription, "lockPictureDescription", lockPictureDescriptionProc)            \
    X(UnlockPictureDescription, "unlockPictureDescription", unlockPictureDescriptionProc)      \
    X(PictureClearCache, "REALPictureClearCache", REALPictureClearCacheProc)                    \
    X(MsgBox, "RuntimeMsgBox", RuntimeMsgBoxProc)
// clang-format on

enum class HostServiceId : unsigned {
#define PLUGIN_HOST_SERVICE_ID(id, name, proc) id,
    PLUGIN_HOST_SERVICES(PLUGIN_HOST_SERVICE_ID)
#undef PLUGIN_HOST_SERVICE_ID
        Count
};

template <HostServiceId>
struct HostServiceProc;
#define PLUGIN_HOST_SERVICE_PROC(id, name, proc) \
    template <>                                  \
    struct HostServiceProc<HostServiceId::id> {  \
        using Type = proc;                       \
    };
PLUGIN_HOST_SERVICES(PLUGIN_HOST_SERVICE_PROC)
#undef PLUGIN_HOST_SERVICE_PROC

// Forgets every cached service and makes resolver the one later lookups use (REALPluginMain).
void UseHostResolver(REALResolver resolver);

void* LookUpHostService(HostServiceId id);
void* CachedHostServiceAddress(HostServiceId id);

// The service's function, looked up when it is not cached yet; nil when the host lacks it.
template <HostServiceId id>
typename HostServiceProc<id>::Type HostService()
{
    return reinterpret_cast<typename HostServiceProc<id>::Type>(LookUpHostService(id));
}

// Only what an earlier lookup found; never calls the resolver (async-signal-safe).
template <HostServiceId id>
typename HostServiceProc<id>::Type CachedHostService()
{
    return reinterpret_cast<typename HostServiceProc<id>::Type>(CachedHostServiceAddress(id));
}
