#pragma once

#include "runtime/Object.h"
#include "runtime/Ref.h"

// A companion object the app holds: one reference to its host object, which may be nil when the
// member that made it answered nil.
class EntryObject {
public:
    explicit EntryObject(Ref<Object> handle) : handle_(std::move(handle)) {}
    explicit operator bool() const { return bool(handle_); }
    const Ref<Object>& Handle() const { return handle_; }

private:
    Ref<Object> handle_;
};
