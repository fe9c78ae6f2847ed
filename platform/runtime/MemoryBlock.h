#pragma once

#include "Object.h"
#include "Ref.h"

#include <cstddef>
#include <cstdint>

// The host class "MemoryBlock". Its storage never moves while the block exists, so a plug-in may keep
// the pointer for as long as it holds a reference.
struct REALmemoryBlockStruct : Object {
    // A zero-filled block that owns its bytes (none, and a null pointer, for size 0); throws
    // OutOfMemoryException.
    static Ref<REALmemoryBlockStruct> New(std::size_t size);
    // A block viewing memory it does not own; its size is unknown and reads as 0.
    static Ref<REALmemoryBlockStruct> View(void* ptr);

    ~REALmemoryBlockStruct() override;

    void* Ptr() const noexcept { return ptr_; }
    intptr_t Size() const noexcept { return size_; }
    bool OwnsMemory() const noexcept { return owns_; }

    static REALmemoryBlockStruct* From(REALmemoryBlock handle) noexcept { return handle; }
    REALmemoryBlock Handle() noexcept { return this; }

private:
    void* ptr_ = nullptr;
    intptr_t size_ = 0;
    bool owns_ = false;
};

using MemoryBlock = REALmemoryBlockStruct;
