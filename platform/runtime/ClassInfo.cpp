/*
 * Answers lookups on a class record by walking from the class itself up through super until the
 * chain ends, so a subclass sees what its superclasses declare and its own entries are found
 * before theirs. Property names compare through Text::Same, while event declarations must match
 * byte for byte.
 */
#include "ClassInfo.h"

#include "TextToolkit.h"

bool ClassInfo::IsSubclassOf(std::string_view className) const noexcept
{
    for (const ClassInfo* c = this; c; c = c->super) {
        if (Text::Same(c->name, className)) return true;
    }
    return false;
}

const PropertyInfo* ClassInfo::FindProperty(std::string_view propName) const noexcept
{
    for (const ClassInfo* c = this; c; c = c->super) {
        for (const PropertyInfo& p : c->properties) {
            if (Text::Same(p.name, propName)) return &p;
        }
    }
    return nullptr;
}

const EventInfo* ClassInfo::FindEvent(std::string_view declaration) const noexcept
{
    for (const ClassInfo* c = this; c; c = c->super) {
        for (const auto& e : c->events) {
            if (e->declaration == declaration) return e.get();
        }
    }
    return nullptr;
}

void* ClassInfo::EventFunction(REALword eventId) const noexcept
{
    // Reached from signal handlers: plain reads of tables that never change after registration.
    const auto* event = reinterpret_cast<const EventInfo*>(eventId);
    // The event id is the EventInfo's own address, so matching compares pointers only, with no
    // locks, allocation or string work.
    for (const ClassInfo* c = this; c; c = c->super) {
        for (const EventImplementation& impl : c->implementations) {
            if (impl.event == event) return impl.function;
        }
    }
    return nullptr;
}
