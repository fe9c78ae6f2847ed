#pragma once

#include "ClassInfo.h"
#include "plugin_abi.h"

#include <cstdint>

// Reads and writes properties the way the host does for plug-ins: plain data fields in the instance
// data (by the width of the declared type), or the accessor functions. A nil object throws
// NilObjectException; a value the property's type cannot take throws IllegalCastException.
namespace FieldAccess {

int64_t ReadInteger(REALobject obj, const PropertyInfo& prop);
void WriteInteger(REALobject obj, const PropertyInfo& prop, int64_t value);
double ReadFloat(REALobject obj, const PropertyInfo& prop);
void WriteFloat(REALobject obj, const PropertyInfo& prop, double value);
// Object and string values come with one reference for the caller; writing retains the new value
// and releases the old one.
void* ReadPointer(REALobject obj, const PropertyInfo& prop);
void WritePointer(REALobject obj, const PropertyInfo& prop, void* value);

// At destruction, after the plug-in destructors: gives up the reference a plain object or string
// field still holds (a destructor that released it has set it to nil).
void ReleaseField(REALobject obj, const PropertyInfo& prop) noexcept;

} // namespace FieldAccess
