#include "MemoryBlock.h"

#include "ClassRegistry.h"
#include "Exceptions.h"

#include <cstdlib>
#include <string>

Ref<REALmemoryBlockStruct> REALmemoryBlockStruct::New(std::size_t size)
{
    if (size > static_cast<std::size_t>(INTPTR_MAX)) throw OutOfMemoryException("Memory block too large");
    void* bytes = std::calloc(1, size ? size : 1);
    if (!bytes) throw OutOfMemoryException("Cannot allocate a memory block of " + std::to_string(size) + " bytes");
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
