// The description records a library hands to the host, written as static data.
//
// Each record is its words in the newest layout (plugin_abi.h); registration converts them for
// older hosts. The host keeps pointers to records, their tables and texts and writes into some
// words (a class's data offset, an event's identifier), so records are mutable statics that
// live as long as the library.
//
//     MethodRecord gMethods[] = {
//         MakeMethod(&Close, "Close"),
//     };
//     ClassRecord gClass = MakeClassRecord({.name = "SignalHandlerQXT", .methods = Table(gMethods)});
#pragma once

#include <cstddef>

#include "plugin_abi.h"

inline constexpr REALword kClassFlags = 4;
inline constexpr REALword kMethodFlags = 4;
inline constexpr REALword kPropertyFlags = 6;

struct ClassRecord {
    REALword words[kClassWordsNew];
};
struct MethodRecord {
    REALword words[kMethodWordsNew];
};
struct PropertyRecord {
    REALword words[kPropertyWordsNew];
};
struct EventRecord {
    REALword words[kEventWordsNew];
};
struct ConstantRecord {
    REALword words[kConstantWordsNew];
};
struct ModuleRecord {
    REALword words[kModuleWordsNew];
};

// A table as a record points to it: the first record's words and the number of records.
template <class Record>
struct RecordTable {
    Record* records = nullptr;
    REALword count = 0;
};

template <class Record, std::size_t count>
RecordTable<Record> Table(Record (&records)[count])
{
    static_assert(sizeof(Record) == sizeof(Record::words), "records are packed words");
    return {records, count};
}

inline REALword AsWord(const char* text) { return reinterpret_cast<REALword>(text); }

template <class Result, class... Parameters>
REALword AsWord(Result (*function)(Parameters...))
{
    return reinterpret_cast<REALword>(function);
}

// A method, shared method, module method or global method; function takes the object first
// unless it is shared, a module's or global.
template <class Function>
MethodRecord MakeMethod(Function* function, const char* declaration, REALword flags = kMethodFlags)
{
    MethodRecord record{};
    record.words[kMethodWordFunction] = AsWord(function);
    record.words[kMethodWordDeclaration] = AsWord(declaration);
    record.words[kMethodWordFlags] = flags;
    return record;
}

// A read-only property served by getter.
template <class Getter>
PropertyRecord MakeProperty(const char* name, const char* type, Getter* getter);
// A property served by getter and setter.
template <class Getter, class Setter>
PropertyRecord MakeProperty(const char* name, const char* type, Getter* getter, Setter* setter);
// A plain data field that the host reads and writes at offset within the instance data.
PropertyRecord MakePlainField(const char* name, const char* type, REALword offset);

// "Signal(n as integer)"; the host writes the event's identifier at registration.
EventRecord MakeEvent(const char* declaration);
// "kSuccess = 0"
ConstantRecord MakeConstant(const char* declaration);

using ObjectHook = void (*)(REALobject object);

struct ClassDescription {
    const char* name = nullptr;
    REALword dataSize = 0; // bytes; raised to a multiple of 16 at registration
    ObjectHook constructor = nullptr;
    ObjectHook destructor = nullptr;
    RecordTable<PropertyRecord> properties{};
    RecordTable<MethodRecord> methods{};
    RecordTable<EventRecord> events{};
    RecordTable<ConstantRecord> constants{};
    RecordTable<MethodRecord> sharedMethods{};
};

struct ModuleDescription {
    const char* name = nullptr;
    RecordTable<MethodRecord> methods{};
    RecordTable<ConstantRecord> constants{};
    RecordTable<PropertyRecord> properties{};
};

ClassRecord MakeClassRecord(const ClassDescription& description);
ModuleRecord MakeModuleRecord(const ModuleDescription& description);

// Word 4 of a registered class record: where the class's instance data lies in its objects.
inline REALword ClassDataOffset(const ClassRecord& record) { return record.words[kClassWordDataOffset]; }

PropertyRecord MakePropertyWords(const char* name, const char* type, REALword getter, REALword setter);

template <class Getter>
PropertyRecord MakeProperty(const char* name, const char* type, Getter* getter)
{
    return MakePropertyWords(name, type, AsWord(getter), 0);
}

template <class Getter, class Setter>
PropertyRecord MakeProperty(const char* name, const char* type, Getter* getter, Setter* setter)
{
    return MakePropertyWords(name, type, AsWord(getter), AsWord(setter));
}
