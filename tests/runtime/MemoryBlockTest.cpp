#include "ServiceLookup.h"
#include "runtime/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MemoryBlock, OwningBlocksAreZeroedAndStayPutWhileAPluginHoldsThem)
{
    auto getPtr = Service<memoryBlockGetPtrProc>("memoryBlockGetPtr");
    auto getSize = Service<memoryBlockGetSizeProc>("memoryBlockGetSize");
    Ref<MemoryBlock> block = MemoryBlock::New(64);
    EXPECT_TRUE(block->OwnsMemory());
    EXPECT_TRUE(block->IsA("MemoryBlock"));
    EXPECT_EQ(getSize(block->Handle()), 64);
    auto* bytes = static_cast<unsigned char*>(getPtr(block->Handle()));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] | bytes[63], 0);

    // A plug-in keeps the block (as a memory object does): the pointer stays valid after the app lets go.
    REALmemoryBlock kept = block->Handle();
    Service<REALLockObjectProc>("REALLockObject")(kept);
    block.Reset();
    std::memset(getPtr(kept), 0xAB, 64);
    EXPECT_EQ(static_cast<unsigned char*>(getPtr(kept))[63], 0xAB);
    Service<REALUnlockObjectProc>("REALUnlockObject")(kept);

    EXPECT_EQ(getPtr(nullptr), nullptr);
    EXPECT_EQ(getSize(nullptr), 0);

    // A zero-size block reads as size 0 like a view, so it must not hand out a pointer to write through.
    Ref<MemoryBlock> empty = MemoryBlock::New(0);
    EXPECT_EQ(getSize(empty->Handle()), 0);
    EXPECT_EQ(getPtr(empty->Handle()), nullptr);
}

TEST(MemoryBlock, ViewsPointAtMemoryTheyDoNotOwn)
{
    unsigned char buffer[8] = {1, 2, 3};
    REALmemoryBlock view = Service<PtrToMemoryBlockProc>("PtrToMemoryBlock")(buffer);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->OwnsMemory());
    EXPECT_EQ(Service<memoryBlockGetPtrProc>("memoryBlockGetPtr")(view), buffer);
    EXPECT_EQ(Service<memoryBlockGetSizeProc>("memoryBlockGetSize")(view), 0); // size unknown
    view->Unlock();                                                            // must not free the stack buffer
    EXPECT_EQ(buffer[2], 3);
}

} // namespace
