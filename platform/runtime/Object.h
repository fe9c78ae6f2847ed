#pragma once

#include "plugin_abi.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

class ClassInfo;

// Every host object. Plug-ins hold it as a REALobject; application classes that subclass a plug-in
// class derive from it by single inheritance, so an Object* is the very REALobject a plug-in sees.
// Objects live on the heap only and are created through ClassRegistry, which sets the class before
// any plug-in constructor runs; they start with one reference, owned by their creator.
struct REALobjectStruct {
    // Room for the instance data of plug-in classes, at the same offset in every object.
    static constexpr std::size_t kInstanceDataCapacity = 128;

    REALobjectStruct() noexcept;
    REALobjectStruct(const REALobjectStruct&) = delete;
    REALobjectStruct& operator=(const REALobjectStruct&) = delete;
    virtual ~REALobjectStruct();

    void Lock() noexcept;
    // Dropping the last reference runs the plug-in destructors (most derived class first), then deletes.
    void Unlock() noexcept;
    intptr_t RefCount() const noexcept { return refCount_.load(std::memory_order_relaxed); }

    const ClassInfo* Class() const noexcept { return class_; }
    // True when the object's class is className or derives from it (ASCII case-insensitive).
    bool IsA(std::string_view className) const noexcept;

    // Byte offset of the instance data area from the object's address (the same for every object).
    static std::size_t InstanceDataOffset() noexcept;
    // Objects alive in this process; lock-free, so a signal handler may read it.
    static std::int64_t LiveObjects() noexcept;

private:
    friend class ClassRegistry;
    std::atomic<intptr_t> refCount_{1};
    const ClassInfo* class_ = nullptr;
    alignas(16) unsigned char instanceData_[kInstanceDataCapacity] = {};
};

using Object = REALobjectStruct;
