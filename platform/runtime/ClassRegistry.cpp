/*
 * Keeps one process-wide map of class records keyed by lower-case name, filled first by the
 * built-in classes in the constructor and then by host and subclass registrations. Each
 * registration places the class's instance data right after its superclass's and hands the record
 * to Add under the mutex. NewInstance finds a record, builds the C++ object through the nearest
 * factory up the chain, sets its class and runs the plug-in constructors; NewChecked turns the
 * failures into C++ exceptions.
 */
#include "ClassRegistry.h"

#include "BuiltinClasses.h"
#include "Exceptions.h"
#include "TextToolkit.h"
#include "log/DebugLog.h"

namespace {

// The nearest factory from the class upward; when no class in the chain has one, a plain Object is
// made.
ClassInfo::Factory FactoryOf(const ClassInfo* info)
{
    for (const ClassInfo* c = info; c; c = c->super) {
        if (c->factory) return c->factory;
    }
    return []() -> Object* { return new Object(); };
}

} // namespace

ClassRegistry& ClassRegistry::Instance()
{
    // Never destroyed: the crash hooks look events up here until the process's last moment, after
    // the exit-time destructors.
    static ClassRegistry* const registry = new ClassRegistry;
    return *registry;
}

ClassRegistry::ClassRegistry() { RegisterBuiltinClasses(*this); }

const ClassInfo* ClassRegistry::Find(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    // Lowering the name here and in Add makes lookups case-insensitive, e.g. "Foo" finds a class
    // registered as "FOO".
    auto it = classes_.find(Text::Lower(name));
    return it == classes_.end() ? nullptr : it->second.get();
}

ClassInfo* ClassRegistry::Add(std::unique_ptr<ClassInfo> info)
{
    std::lock_guard lock(mutex_);
    // The slot is claimed empty first, so a duplicate leaves the existing record untouched: the
    // first registration of a name wins and later ones are dropped with a log line.
    auto [it, inserted] = classes_.try_emplace(Text::Lower(info->name), nullptr);
    if (!inserted) {
        System::DebugLog("Class already registered, ignored: " + info->name);
        return nullptr;
    }
    it->second = std::move(info);
    return it->second.get();
}

const ClassInfo* ClassRegistry::RegisterHostClass(std::string name, std::string_view superName,
                                                  ClassInfo::Factory factory, std::vector<PropertyInfo> properties)
{
    auto info = std::make_unique<ClassInfo>();
    if (!superName.empty()) {
        info->super = Find(superName);
        if (!info->super) {
            System::DebugLog("Class " + name + " not registered: unknown superclass " + std::string(superName));
            return nullptr;
        }
        // E.g. a superclass at offset 16 with 8 bytes of its own data puts this class's data at
        // 24.
        info->dataOffset = info->super->dataOffset + info->super->dataSize;
    } else {
        info->dataOffset = Object::InstanceDataOffset();
    }
    info->name = std::move(name);
    info->factory = factory;
    info->properties = std::move(properties);
    // Set after make_unique, so owner points at the record the map will keep.
    for (PropertyInfo& p : info->properties) p.owner = info.get();
    return Add(std::move(info));
}

const ClassInfo* ClassRegistry::RegisterSubclass(std::string name, std::string_view superName,
                                                 ClassInfo::Factory factory, std::initializer_list<EventBinding> events)
{
    const ClassInfo* super = Find(superName);
    if (!super) {
        System::DebugLog("Class " + name + " not registered: unknown superclass " + std::string(superName));
        return nullptr;
    }
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->super = super;
    info->factory = factory;
    info->dataOffset = super->dataOffset + super->dataSize;
    for (const EventBinding& binding : events) {
        // Only events declared up the superclass chain can be bound; one unknown event or null
        // function rejects the whole subclass, so nothing is registered.
        const EventInfo* event = super->FindEvent(binding.declaration);
        if (!event || !binding.function) {
            System::DebugLog("Class " + info->name + " not registered: " + std::string(superName) + " has no event " +
                             std::string(binding.declaration));
            return nullptr;
        }
        info->implementations.push_back({event, binding.function});
    }
    return Add(std::move(info));
}

Object* ClassRegistry::NewInstance(std::string_view name)
{
    const ClassInfo* info = Find(name);
    if (!info) return nullptr;
    Object* obj = FactoryOf(info)();
    if (!obj) return nullptr;
    // Set before any constructor runs, so a plug-in constructor already sees the object's final
    // class.
    obj->class_ = info;
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = info; c; c = c->super) chain.push_back(c);
    // The chain was collected most derived first; walking it in reverse runs the root's
    // constructor first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->constructor) (*it)->constructor(obj);
    }
    return obj;
}

Ref<Object> ClassRegistry::NewChecked(std::string_view name)
{
    // Catches what a plug-in constructor raises; that exception is rethrown before the
    // unknown-class check, and obj releases its reference on the way out.
    PendingException::Scope scope;
    Ref<Object> obj = Ref<Object>::Adopt(NewInstance(name));
    if (Ref<Object> raised = scope.Finish()) Exceptions::Throw(std::move(raised));
    if (!obj) throw RuntimeException("Unknown class: " + std::string(name));
    return obj;
}

void ClassRegistry::ThrowWrongType(std::string_view name)
{
    throw IllegalCastException("Class " + std::string(name) + " is not of the expected type");
}
