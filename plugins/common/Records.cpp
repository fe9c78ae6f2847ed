#include "Records.h"

namespace {

// Puts a table's first-record pointer and its count into two separate words; an empty table gives
// 0 and 0.
template <class Record>
void SetTable(REALword* words, std::size_t tableWord, std::size_t countWord, RecordTable<Record> table)
{
    words[tableWord] = reinterpret_cast<REALword>(table.records);
    words[countWord] = table.count;
}

} // namespace

PropertyRecord MakePropertyWords(const char* name, const char* type, REALword getter, REALword setter)
{
    // Value-initialised, so every word not set below stays 0.
    PropertyRecord record{};
    record.words[kPropertyWordName] = AsWord(name);
    record.words[kPropertyWordType] = AsWord(type);
    record.words[kPropertyWordFlags] = kPropertyFlags;
    // Getter and setter go in as raw words, so MakePlainField can store kREALPlainField there and
    // a read-only property can store 0.
    record.words[kPropertyWordGetter] = getter;
    record.words[kPropertyWordSetter] = setter;
    return record;
}

PropertyRecord MakePlainField(const char* name, const char* type, REALword offset)
{
    // The kREALPlainField marker in both accessor words, with the offset in its own word, makes
    // the field one the host reads and writes at that offset in the instance data.
    PropertyRecord record = MakePropertyWords(name, type, kREALPlainField, kREALPlainField);
    record.words[kPropertyWordFieldOffset] = offset;
    return record;
}

EventRecord MakeEvent(const char* declaration)
{
    // Only the declaration is set; the identifier word stays 0 until registration fills it, and
    // FindEventFunction takes 0 in layout 9 as never registered.
    EventRecord record{};
    record.words[kEventWordDeclaration] = AsWord(declaration);
    return record;
}

ConstantRecord MakeConstant(const char* declaration)
{
    ConstantRecord record{};
    record.words[kConstantWordDeclaration] = AsWord(declaration);
    return record;
}

ClassRecord MakeClassRecord(const ClassDescription& description)
{
    ClassRecord record{};
    REALword* words = record.words;
    words[kClassWordName] = AsWord(description.name);
    // Stored as given; MyREALRegisterClass rounds it up to a multiple of 16.
    words[kClassWordDataSize] = description.dataSize;
    words[kClassWordConstructor] = reinterpret_cast<REALword>(description.constructor);
    words[kClassWordDestructor] = reinterpret_cast<REALword>(description.destructor);
    SetTable(words, kClassWordProperties, kClassWordPropertyCount, description.properties);
    SetTable(words, kClassWordMethods, kClassWordMethodCount, description.methods);
    SetTable(words, kClassWordEvents, kClassWordEventCount, description.events);
    SetTable(words, kClassWordConstants, kClassWordConstantCount, description.constants);
    // The second property table (kClassWordProperties2) is never set here and stays 0.
    words[kClassWordFlags] = kClassFlags;
    SetTable(words, kClassWordSharedMethods, kClassWordSharedMethodCount, description.sharedMethods);
    return record;
}

ModuleRecord MakeModuleRecord(const ModuleDescription& description)
{
    ModuleRecord record{};
    REALword* words = record.words;
    words[kModuleWordName] = AsWord(description.name);
    SetTable(words, kModuleWordMethods, kModuleWordMethodCount, description.methods);
    SetTable(words, kModuleWordConstants, kModuleWordConstantCount, description.constants);
    SetTable(words, kModuleWordProperties, kModuleWordPropertyCount, description.properties);
    return record;
}
