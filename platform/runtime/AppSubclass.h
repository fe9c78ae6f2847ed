#pragma once

#include "ClassRegistry.h"
#include "Object.h"
#include "Ref.h"

#include <initializer_list>
#include <string_view>

// An application subclass of a class a plug-in registers, made by the host under its own name so that
// the plug-in's constructors run, with its events implemented by T's static functions. T derives from
// AppSubclass<T> and names itself: `static constexpr char kClassName[] = "MySignalHandlerQXT";`.
template <class T>
class AppSubclass : public Object {
public:
    // Whether the class is known: its plug-in loaded and T registered it.
    static bool Available() { return ClassRegistry::Instance().Find(T::kClassName) != nullptr; }
    // Throws RuntimeException when the class is unknown.
    static Ref<T> New() { return ClassRegistry::Instance().New<T>(T::kClassName); }

protected:
    // Describes the class to the host, once the plug-ins are loaded; false (and a log line) when the
    // superclass or one of the events is unknown.
    static bool Register(std::string_view superName, std::initializer_list<ClassRegistry::EventBinding> events)
    {
        return ClassRegistry::Instance().RegisterSubclass<T>(T::kClassName, superName, events) != nullptr;
    }
};
