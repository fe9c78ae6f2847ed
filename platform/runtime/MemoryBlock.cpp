#include "MemoryBlock.h"

#include "ClassRegistry.h"
#include "Exceptions.h"

#include <cstdlib>
#include <string>

Ref<REALmemoryBlockStruct> REALmemoryBlockStruct::New(std::size_t size)
{
    if (size > static_cast<std::size_t>(INTPTR_MAX)) throw OutOfMemoryException("Memory block too large");
    // A zero-size block has no bytes and so no data pointer: a plug-in that cannot tell its size from
    // that of a view then gets nothing to write through.
    void* bytes = size ? std::calloc(1, size) : nullptr;
    if (size && !bytes)
        throw OutOfMemoryException("Cannot allocate a memory block of " + std::to_string(size) + " bytes");
    Ref<MemoryBlock> block;
    try {
        block = ClassRegistry::Instance().New<MemoryBlock>("MemoryBlock");
    } catch (...) {
        std::free(bytes);
        throw;
    }
    block->ptr_ = bytes;
    block->size_ = static_cast<intptr_t>(size);
    block->owns_ = true;
    return block;
}

Ref<REALmemoryBlockStruct> REALmemoryBlockStruct::View(void* ptr)
{
    Ref<MemoryBlock> block = ClassRegistry::Instance().New<MemoryBlock>("MemoryBlock");
    block->ptr_ = ptr;
    return block;
}

REALmemoryBlockStruct::~REALmemoryBlockStruct()
{
    if (owns_) std::free(ptr_);
}
