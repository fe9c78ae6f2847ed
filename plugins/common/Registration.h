// Handing records to the host in the layout it understands, and finding the events they declared.
//
// Hosts before 2012.0 read the older, shorter layout (9): registration then rewrites the class or
// module record in place with tables of shortened copies, which are never freed. A library
// reads a registered class record the same way in every layout (word 4 holds the data offset).
// A service the host lacks is skipped; the functions answer whether the host got the record.
#pragma once

#include "Records.h"

// Raises the instance data size to a multiple of 16, converts for layout 9, registers.
// A layout-9 copy that cannot be made leaves the class unregistered, with a log line.
bool MyREALRegisterClass(ClassRecord* record);

bool MyREALRegisterModule(ModuleRecord* record);

// Hosts from 2013.0 below 3000.0 get method in a module of its own, named modulePart followed by
// "GlobalsQXT", made at run time with a copy of method flagged kMethodFlagGlobal; any other
// host gets method itself as a global method.
bool MyREALRegisterGlobalMethod(MethodRecord* method, const char* modulePart);

// Layout-9 property records (the first 10 words of each); nil for a nil table, a count of 0 or
// a failed allocation. Never freed: the host keeps it.
REALword* FixProperties(const REALword* properties, REALword count);

enum class ServiceLookup {
    Allowed,
    CachedOnly, // in a signal handler: use "GetEventInstance" only if it was looked up before
};

// The function implementing event in object's class (it takes the object, then the event's
// parameters), or nil when the class does not implement it. Async-signal-safe with CachedOnly.
void* FindEventFunction(REALobject object, const EventRecord& event, ServiceLookup lookup = ServiceLookup::Allowed);
