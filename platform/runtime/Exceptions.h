#pragma once

#include "HostString.h"
#include "Object.h"
#include "Ref.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The host object behind every exception: class RuntimeException or a subclass of it, with the
// properties Message (String) and ErrorNumber (Integer) and the stack captured when it was created.
class ExceptionObject : public Object {
public:
    ExceptionObject();

    StringRef message;
    intptr_t errorNumber = 0;

    std::string MessageUTF8() const;
    std::vector<std::string> Stack() const; // symbolised frames, innermost first
    // Lines that stand for the stack from now on (a stack recorded in another process).
    void ReplaceStack(std::vector<std::string> lines);

private:
    void* frames_[64] = {};
    int frameCount_ = 0;
    std::optional<std::vector<std::string>> replacedStack_;
};

// The framework's exceptions as C++ exceptions. Each holds a reference to its host object, so it can
// be handed to plug-ins and back; catch by the class (catch (const NilObjectException&)).
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(std::string_view message = {}, intptr_t errorNumber = 0);
    // Wraps a host object (normally of class RuntimeException or a subclass).
    explicit RuntimeException(Ref<Object> hostObject);

    const char* what() const noexcept override { return what_.c_str(); }
    std::string Message() const { return what_; }
    intptr_t ErrorNumber() const noexcept;
    std::string ClassName() const;
    std::vector<std::string> Stack() const;
    void ReplaceStack(std::vector<std::string> lines);
    const Ref<Object>& HostObject() const noexcept { return object_; }

protected:
    // For subclasses: a new host object of className with the message and error number.
    RuntimeException(std::string_view className, std::string_view message, intptr_t errorNumber);

private:
    Ref<Object> object_;
    std::string what_;
};

#define ZELVANTO_EXCEPTION_CLASS(Name)                                                     \
    class Name : public RuntimeException {                                                 \
    public:                                                                                \
        explicit Name(std::string_view message = {}, intptr_t errorNumber = 0)             \
            : RuntimeException(#Name, message, errorNumber)                                \
        {                                                                                  \
        }                                                                                  \
        explicit Name(Ref<Object> hostObject) : RuntimeException(std::move(hostObject)) {} \
    }

ZELVANTO_EXCEPTION_CLASS(NilObjectException);
ZELVANTO_EXCEPTION_CLASS(OutOfBoundsException);
ZELVANTO_EXCEPTION_CLASS(OutOfMemoryException);
ZELVANTO_EXCEPTION_CLASS(IllegalCastException);

namespace Exceptions {

using Thrower = void (*)(Ref<Object> hostObject);

// Registers host class className (a subclass of superName, itself RuntimeException or below) and the
// C++ type that carries it. Returns false (and logs) for an unknown superclass or a taken name.
bool RegisterClass(std::string_view className, std::string_view superName, Thrower thrower);

// E must derive from RuntimeException and have a constructor taking Ref<Object>.
template <class E>
bool Register(std::string_view className, std::string_view superName)
{
    return RegisterClass(className, superName, [](Ref<Object> obj) { throw E(std::move(obj)); });
}

// Throws the C++ exception registered for obj's class or its nearest registered ancestor.
[[noreturn]] void Throw(Ref<Object> hostObject);

// A host exception object of className (RuntimeException when unknown) with message and number.
Ref<Object> MakeObject(std::string_view className, std::string_view message, intptr_t errorNumber = 0);

} // namespace Exceptions

// The exception a native function raised with "RuntimeRaiseException", per thread. The call wrapper
// throws it once the native function has returned.
namespace PendingException {

void Set(Object* exception) noexcept; // takes its own reference; replaces an earlier one
Ref<Object> Take() noexcept;          // and clears it
void ThrowIfAny();

// Stashes the caller's pending exception for the duration of a native call, so that a nested call
// neither throws nor loses it.
class Scope {
public:
    Scope() noexcept : outer_(Take()) {}
    ~Scope() { Restore(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // What the call raised; the caller's pending exception is back in place.
    Ref<Object> Finish() noexcept
    {
        Ref<Object> raised = Take();
        Restore();
        return raised;
    }

private:
    void Restore() noexcept
    {
        if (outer_) Set(outer_.Get());
        outer_.Reset();
    }
    Ref<Object> outer_;
};

} // namespace PendingException
