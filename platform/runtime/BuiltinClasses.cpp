/*
 * Registers the host's exception classes and MemoryBlock with a ClassRegistry. RuntimeException
 * alone is given properties. Its Message and ErrorNumber accessors are free functions with the
 * plug-in accessor signatures, cast to void*. Each accessor first checks with dynamic_cast that
 * the object is an ExceptionObject and does nothing on any other object.
 */
#include "BuiltinClasses.h"

#include "ClassRegistry.h"
#include "Exceptions.h"
#include "MemoryBlock.h"

namespace {

// Accessors with the plug-in signatures, so plug-ins and the entry table reach them like their own.
ExceptionObject* AsException(REALobject obj) { return dynamic_cast<ExceptionObject*>(obj); }

REALstring GetMessage(REALobject obj)
{
    ExceptionObject* e = AsException(obj);
    // The message gets a reference for the caller through Release; a non-exception object gives
    // NULL, as GetErrorNumber gives 0.
    return e ? StringRef(e->message).Release() : nullptr;
}

void SetMessage(REALobject obj, REALstring value)
{
    if (ExceptionObject* e = AsException(obj)) e->message = StringRef::Retain(value);
}

intptr_t GetErrorNumber(REALobject obj)
{
    ExceptionObject* e = AsException(obj);
    return e ? e->errorNumber : 0;
}

void SetErrorNumber(REALobject obj, intptr_t value)
{
    if (ExceptionObject* e = AsException(obj)) e->errorNumber = value;
}

} // namespace

void RegisterBuiltinClasses(ClassRegistry& registry)
{
    registry.RegisterHostClass(
        "RuntimeException", "", []() -> Object* { return new ExceptionObject(); },
        {PropertyInfo::Accessors("Message", "String", reinterpret_cast<void*>(&GetMessage),
                                 reinterpret_cast<void*>(&SetMessage)),
         PropertyInfo::Accessors("ErrorNumber", "Integer", reinterpret_cast<void*>(&GetErrorNumber),
                                 reinterpret_cast<void*>(&SetErrorNumber))});
    for (const char* name :
         {"NilObjectException", "OutOfBoundsException", "OutOfMemoryException", "IllegalCastException"})
        registry.RegisterHostClass(name, "RuntimeException", nullptr);
    registry.RegisterHostClass("MemoryBlock", "", []() -> Object* { return new MemoryBlock(); });
}
