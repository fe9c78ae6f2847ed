/*
 * Bridges host exception objects and C++ exceptions. An ExceptionObject records its backtrace when
 * it is constructed and carries a message and an error number. A RuntimeException, or a subclass
 * of it, holds a reference to one and caches its message for what(). Exceptions::Throw finds the
 * throw function for the host object's class, or for its nearest ancestor, in a mutex-guarded
 * table keyed by lower-case class name. PendingException keeps one referenced object per thread,
 * which ThrowIfAny takes and passes to Throw.
 */
#include "Exceptions.h"

#include "ClassRegistry.h"
#include "TextToolkit.h"
#include "log/DebugLog.h"

#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <mutex>

// Only the return addresses are captured here, at most as many as frames_ holds. Turning them into
// symbol names waits until Stack() is called.
ExceptionObject::ExceptionObject() { frameCount_ = backtrace(frames_, static_cast<int>(std::size(frames_))); }

std::string ExceptionObject::MessageUTF8() const { return HostString::ToUTF8(message); }

std::vector<std::string> ExceptionObject::Stack() const
{
    if (replacedStack_) return *replacedStack_;
    std::vector<std::string> lines;
    if (frameCount_ <= 0) return lines;
    // backtrace_symbols returns one malloc'd block that holds both the array and its strings, so
    // the single free below releases everything once the lines are copied.
    char** symbols = backtrace_symbols(frames_, frameCount_);
    if (!symbols) return lines;
    for (int i = 0; i < frameCount_; ++i) lines.emplace_back(symbols[i]);
    std::free(symbols);
    return lines;
}

void ExceptionObject::ReplaceStack(std::vector<std::string> lines) { replacedStack_ = std::move(lines); }

namespace {

const ExceptionObject* AsException(const Ref<Object>& obj) { return dynamic_cast<const ExceptionObject*>(obj.Get()); }

std::string MessageOf(const Ref<Object>& obj)
{
    const ExceptionObject* e = AsException(obj);
    if (!e) return {};
    // A message that cannot be converted throws RuntimeException. Its raw bytes are returned
    // instead, so building what() does not fail on a bad message.
    try {
        return e->MessageUTF8();
    } catch (const RuntimeException&) {
        return std::string(e->message ? e->message->Bytes() : std::string_view());
    }
}

struct Throwers {
    std::mutex mutex;
    std::map<std::string, Exceptions::Thrower, std::less<>> byClass; // lower-case class name
};

Throwers& AllThrowers()
{
    // As a function-local static, the table is built on first use with thread-safe initialisation.
    // The built-in classes are therefore in it before any RegisterClass call.
    static Throwers throwers{
        {},
        {
            {"runtimeexception", [](Ref<Object> o) { throw RuntimeException(std::move(o)); }},
            {"nilobjectexception", [](Ref<Object> o) { throw NilObjectException(std::move(o)); }},
            {"outofboundsexception", [](Ref<Object> o) { throw OutOfBoundsException(std::move(o)); }},
            {"outofmemoryexception", [](Ref<Object> o) { throw OutOfMemoryException(std::move(o)); }},
            {"illegalcastexception", [](Ref<Object> o) { throw IllegalCastException(std::move(o)); }},
        }};
    return throwers;
}

// Holds one reference of its own, taken by Set and handed over by Take.
thread_local Object* tPending = nullptr;

} // namespace

RuntimeException::RuntimeException(std::string_view message, intptr_t errorNumber)
    : RuntimeException("RuntimeException", message, errorNumber)
{
}

// what_ is filled once here, so the pointer what() returns stays valid for the exception's
// lifetime.
RuntimeException::RuntimeException(Ref<Object> hostObject) : object_(std::move(hostObject)), what_(MessageOf(object_))
{
}

RuntimeException::RuntimeException(std::string_view className, std::string_view message, intptr_t errorNumber)
    : RuntimeException(Exceptions::MakeObject(className, message, errorNumber))
{
}

intptr_t RuntimeException::ErrorNumber() const noexcept
{
    const ExceptionObject* e = AsException(object_);
    return e ? e->errorNumber : 0;
}

std::string RuntimeException::ClassName() const
{
    return object_ && object_->Class() ? object_->Class()->name : std::string("RuntimeException");
}

std::vector<std::string> RuntimeException::Stack() const
{
    const ExceptionObject* e = AsException(object_);
    return e ? e->Stack() : std::vector<std::string>();
}

void RuntimeException::ReplaceStack(std::vector<std::string> lines)
{
    if (auto* e = dynamic_cast<ExceptionObject*>(object_.Get())) e->ReplaceStack(std::move(lines));
}

namespace Exceptions {

bool RegisterClass(std::string_view className, std::string_view superName, Thrower thrower)
{
    const ClassInfo* super = ClassRegistry::Instance().Find(superName);
    if (!super || !super->IsSubclassOf("RuntimeException")) {
        System::DebugLog("Exception class " + std::string(className) + " not registered: " + std::string(superName) +
                         " is no exception class");
        return false;
    }
    if (!ClassRegistry::Instance().RegisterHostClass(std::string(className), superName, nullptr)) return false;
    Throwers& t = AllThrowers();
    std::lock_guard lock(t.mutex);
    t.byClass[Text::Lower(className)] = thrower;
    return true;
}

void Throw(Ref<Object> hostObject)
{
    // The thrower is looked up while the lock is held but called after the block closes, so the
    // mutex is not held while the exception propagates.
    Thrower thrower = nullptr;
    {
        Throwers& t = AllThrowers();
        std::lock_guard lock(t.mutex);
        // Walks from the object's class up through super, so an unregistered subclass is thrown as
        // its nearest registered ancestor. For example, a class whose only registered ancestor is
        // OutOfBoundsException throws OutOfBoundsException. Both names are lowered, so the match
        // ignores case.
        for (const ClassInfo* c = hostObject ? hostObject->Class() : nullptr; c && !thrower; c = c->super) {
            auto it = t.byClass.find(Text::Lower(c->name));
            if (it != t.byClass.end()) thrower = it->second;
        }
    }
    if (thrower) thrower(std::move(hostObject));
    // Something that is no exception object was raised: carry it all the same.
    throw RuntimeException(std::move(hostObject));
}

Ref<Object> MakeObject(std::string_view className, std::string_view message, intptr_t errorNumber)
{
    ClassRegistry& classes = ClassRegistry::Instance();
    Ref<Object> obj = Ref<Object>::Adopt(classes.NewInstance(className));
    // An unknown class name, or a class whose instances are not ExceptionObject, falls back to a
    // RuntimeException instance.
    if (!dynamic_cast<ExceptionObject*>(obj.Get())) obj = Ref<Object>::Adopt(classes.NewInstance("RuntimeException"));
    auto* e = dynamic_cast<ExceptionObject*>(obj.Get());
    if (!e) throw std::bad_alloc();
    e->message = HostString::FromUTF8(message);
    e->errorNumber = errorNumber;
    return obj;
}

} // namespace Exceptions

namespace PendingException {

void Set(Object* exception) noexcept
{
    // The new object is locked before the old one is unlocked. Setting the object that is already
    // pending therefore never drops its count to zero in between.
    if (exception) exception->Lock();
    Object* previous = std::exchange(tPending, exception);
    if (previous) previous->Unlock();
}

Ref<Object> Take() noexcept { return Ref<Object>::Adopt(std::exchange(tPending, nullptr)); }

void ThrowIfAny()
{
    if (Ref<Object> raised = Take()) Exceptions::Throw(std::move(raised));
}

} // namespace PendingException
