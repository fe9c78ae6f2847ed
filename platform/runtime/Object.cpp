#include "Object.h"

#include "ClassInfo.h"
#include "FieldAccess.h"

#include <vector>

namespace {

std::atomic<std::int64_t> gLiveObjects{0};

} // namespace

REALobjectStruct::REALobjectStruct() noexcept { gLiveObjects.fetch_add(1, std::memory_order_relaxed); }

REALobjectStruct::~REALobjectStruct() { gLiveObjects.fetch_sub(1, std::memory_order_relaxed); }

std::int64_t REALobjectStruct::LiveObjects() noexcept { return gLiveObjects.load(std::memory_order_relaxed); }

void REALobjectStruct::Lock() noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }

void REALobjectStruct::Unlock() noexcept
{
    if (refCount_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // Plug-in destructors run while the object is still whole, so they may raise its events.
    // A destructor that locks and unlocks the object must not start a second destruction.
    refCount_.store(INTPTR_MAX / 2, std::memory_order_relaxed);
    for (const ClassInfo* c = class_; c; c = c->super) {
        if (c->destructor) c->destructor(this);
    }
    for (const ClassInfo* c = class_; c; c = c->super) {
        for (const PropertyInfo& p : c->properties) FieldAccess::ReleaseField(this, p);
    }
    delete this;
}

bool REALobjectStruct::IsA(std::string_view className) const noexcept
{
    return class_ && class_->IsSubclassOf(className);
}

std::size_t REALobjectStruct::InstanceDataOffset() noexcept
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // Single inheritance and no virtual bases: the offset is a constant of the layout.
    return offsetof(REALobjectStruct, instanceData_);
#pragma GCC diagnostic pop
}
