/*
 * Hands out zero-filled blocks, each behind a hidden two-pointer header that links it into one
 * doubly linked list rooted in gKept and guarded by a mutex. KeptFree steps back over the header
 * to unlink and free. KeptStrdup builds on KeptCalloc.
 */
#include "KeptMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Ahead of every block; its size keeps the block itself aligned for any type.
struct alignas(std::max_align_t) KeptBlock {
    KeptBlock* next;
    KeptBlock* previous;
};

KeptBlock* gKept = nullptr;
std::mutex gKeptMutex;

} // namespace

void* KeptCalloc(std::size_t count, std::size_t size)
{
    // Rejects any request whose bytes plus the header would pass SIZE_MAX; a size of 0 skips the
    // division.
    if (size != 0 && count > (static_cast<std::size_t>(-1) - sizeof(KeptBlock)) / size) return nullptr;
    auto* block = static_cast<KeptBlock*>(std::calloc(1, sizeof(KeptBlock) + count * size));
    if (block == nullptr) return nullptr;
    const std::lock_guard lock(gKeptMutex);
    // The new block goes at the head; its previous pointer is already null from calloc.
    block->next = gKept;
    if (gKept != nullptr) gKept->previous = block;
    gKept = block;
    // The caller gets the bytes just past the header, which is what KeptFree expects back.
    return block + 1;
}

char* KeptStrdup(const char* text)
{
    const std::size_t length = std::strlen(text);
    // KeptCalloc zero-fills, so the terminator is already in place and only the text is copied.
    auto* copy = static_cast<char*>(KeptCalloc(length + 1, 1));
    if (copy != nullptr) std::memcpy(copy, text, length);
    return copy;
}

void KeptFree(void* memory)
{
    if (memory == nullptr) return;
    KeptBlock* block = static_cast<KeptBlock*>(memory) - 1;
    {
        const std::lock_guard lock(gKeptMutex);
        // A block with no previous is the head, so the root moves on to its successor.
        if (block->previous != nullptr) block->previous->next = block->next;
        else gKept = block->next;
        if (block->next != nullptr) block->next->previous = block->previous;
    }
    std::free(block);
}
