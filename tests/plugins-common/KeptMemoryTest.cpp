/*
 * Checks the kept allocator: each block from KeptCalloc comes back zeroed and aligned for any
 * standard type, and blocks can be freed in any order, including a null pointer. KeptStrdup copies
 * text into such a block, and requests whose size cannot be met give null.
 */
#include "KeptMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

TEST(KeptMemory, BlocksAreZeroedAlignedAndFreedInAnyOrder)
{
    void* blocks[4];
    for (void*& block : blocks) {
        block = KeptCalloc(3, 8);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        const auto* bytes = static_cast<const unsigned char*>(block);
        EXPECT_TRUE(std::all_of(bytes, bytes + 24, [](unsigned char b) { return b == 0; }));
        std::memset(block, 0x5A, 24);
    }
    // A middle block, the newest (the list's head), the oldest, then the last one left.
    for (int i : {1, 3, 0, 2}) KeptFree(blocks[i]);
    KeptFree(nullptr);

    char* text = KeptStrdup("GlobalsQXT");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "GlobalsQXT");
    KeptFree(text);
}

TEST(KeptMemory, SizesThatOverflowAreRefused)
{
    // Half the largest size times 4 wraps past size_t, so the product must be checked before
    // allocating; the largest size times 1 fits size_t yet still cannot be allocated.
    EXPECT_EQ(KeptCalloc(std::numeric_limits<std::size_t>::max() / 2, 4), nullptr);
    EXPECT_EQ(KeptCalloc(std::numeric_limits<std::size_t>::max(), 1), nullptr);
}

} // namespace
