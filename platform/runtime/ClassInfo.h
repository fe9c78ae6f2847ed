#pragma once

#include "plugin_abi.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ClassInfo;
struct REALobjectStruct;

// An event a class declares. Its address is the event id written into the plug-in's event record.
struct EventInfo {
    std::string declaration;
    const ClassInfo* owner = nullptr;
};

// A property: accessor functions (plug-in signatures, object first), or a plain data field that the
// host reads and writes in the instance data.
struct PropertyInfo {
    std::string name;
    std::string type; // "Integer", "Int32", "Boolean", "String", "Memoryblock", a class name ...
    const ClassInfo* owner = nullptr;
    void* getter = nullptr;
    void* setter = nullptr;
    bool plainField = false;
    std::size_t fieldOffset = 0; // from the object's address, for a plain field

    // A property reached through accessors; each must take or give exactly the property's type.
    static PropertyInfo Accessors(std::string name, std::string type, void* getter, void* setter)
    {
        PropertyInfo p;
        p.name = std::move(name);
        p.type = std::move(type);
        p.getter = getter;
        p.setter = setter;
        return p;
    }
};

struct ConstantInfo {
    std::string name;
    std::string value; // as declared: "-1", "&h10B0"
};

// Immutable once registered, and never freed: the event tables are read from signal handlers.
class ClassInfo {
public:
    using Factory = REALobjectStruct* (*)();
    using Hook = void (*)(REALobjectStruct*);

    std::string name;
    const ClassInfo* super = nullptr;
    int layout = 0;             // record layout for plug-in classes, 0 for host and app classes
    std::size_t dataSize = 0;   // plug-in instance data of this class alone
    std::size_t dataOffset = 0; // from the object's address
    Hook constructor = nullptr; // plug-in constructor and destructor
    Hook destructor = nullptr;
    Factory factory = nullptr; // makes the C++ object; inherited when null
    std::vector<std::unique_ptr<EventInfo>> events;
    struct EventImplementation {
        const EventInfo* event;
        void* function;
    };
    std::vector<EventImplementation> implementations;
    std::vector<PropertyInfo> properties;
    std::vector<ConstantInfo> constants;

    bool IsSubclassOf(std::string_view className) const noexcept; // itself included
    // The property by name (ASCII case-insensitive), searched up the superclass chain.
    const PropertyInfo* FindProperty(std::string_view propName) const noexcept;
    // The event declared by this class or a superclass with exactly this declaration.
    const EventInfo* FindEvent(std::string_view declaration) const noexcept;
    // The function that implements eventId for objects of this class, or nullptr. Async-signal-safe.
    void* EventFunction(REALword eventId) const noexcept;
};
