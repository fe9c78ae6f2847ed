#pragma once

#include "ClassInfo.h"
#include "Object.h"
#include "Ref.h"

#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// Every class the host knows: built-in host classes, classes that plug-ins register, and application
// subclasses of plug-in classes.
class ClassRegistry {
public:
    struct EventBinding {
        std::string_view declaration; // as the superclass declared it: "Signal(n as integer)"
        void* function;               // takes the object first, then the event's parameters
    };

    static ClassRegistry& Instance();

    const ClassInfo* Find(std::string_view name) const;

    // A class record of layout 9 or 10..13 (word 0). Writes the data offset into word 4 and the event
    // ids into word 1 of each event record. Logs and returns nullptr when the record is unusable.
    const ClassInfo* RegisterPluginClass(REALword* record);

    // A host class made by factory (nullptr: inherit the superclass's), with optional properties.
    const ClassInfo* RegisterHostClass(std::string name, std::string_view superName, ClassInfo::Factory factory,
                                       std::vector<PropertyInfo> properties = {});
    // A host class without superclass whose objects are Ts.
    template <class T>
    const ClassInfo* RegisterHostClass(std::string name)
    {
        return RegisterHostClass(std::move(name), "", []() -> Object* { return new T(); });
    }

    // An application subclass and the events it implements. Logs and returns nullptr when the
    // superclass or one of the events is unknown.
    const ClassInfo* RegisterSubclass(std::string name, std::string_view superName, ClassInfo::Factory factory,
                                      std::initializer_list<EventBinding> events);
    template <class T>
    const ClassInfo* RegisterSubclass(std::string name, std::string_view superName,
                                      std::initializer_list<EventBinding> events)
    {
        return RegisterSubclass(
            std::move(name), superName, []() -> Object* { return new T(); }, events);
    }

    // A new object of the class with one reference for the caller, or nullptr for an unknown class.
    // The object has its final class before the plug-in constructors run (base class first).
    Object* NewInstance(std::string_view name);

    // The same for C++ callers: throws RuntimeException for an unknown class or one that is no T, and
    // rethrows what a plug-in constructor raised.
    template <class T = Object>
    Ref<T> New(std::string_view name)
    {
        Ref<T> typed = RefCast<T>(NewChecked(name));
        if (!typed) ThrowWrongType(name);
        return typed;
    }

    // A new T of a host class that only the platform makes (a folder item, a picture), registered as
    // a class of Ts the first time one is made. Each T has the one class name.
    template <class T>
    Ref<T> NewOfOwnClass(const char* name)
    {
        static std::once_flag registered;
        std::call_once(registered, [&] { RegisterHostClass<T>(name); });
        return New<T>(name);
    }

private:
    ClassRegistry();
    ClassInfo* Add(std::unique_ptr<ClassInfo> info);
    Ref<Object> NewChecked(std::string_view name);
    [[noreturn]] static void ThrowWrongType(std::string_view name);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> classes_; // keyed by lower-case name
};
