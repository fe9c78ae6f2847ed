// Mappings on PoCL through the real host: the block a map command hands out takes the bytes of
// its mapping and no more, none once its mapping has ended, and each unmap ends only the mapping
// of its own block. PoCL maps an empty image region, and hands out one place for every mapping of
// the same range. The blocks are guarded (see GuardedQueue.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "GuardedQueue.h"

namespace {

using namespace members;
using namespace pocl;

constexpr std::size_t kSize = 1024 * 1024; // well above the threshold
constexpr std::size_t kSide = 256;         // an RGBA image of 256 x 256 takes 256 KiB
constexpr Integer kMapped = 64;

class Mappings : public GuardedQueue {
protected:
    static cl_int lastError() { return queue::fields.lastError(queue()); }

    static Ref<MemoryBlock> map(REALobject buffer, Integer offset = 0, Integer size = kMapped)
    {
        Ref<MemoryBlock> block =
            Ref<MemoryBlock>::Adopt(queue::MapBufferShort(queue(), buffer, CL_MAP_READ | CL_MAP_WRITE, offset, size));
        EXPECT_TRUE(block);
        return block;
    }

    // The memory object's mappings as OpenCL counts them, once the unmaps enqueued have run.
    static cl_uint mapCount(REALobject memory)
    {
        queue::Finish(queue());
        cl_uint count = 0;
        clGetMemObjectInfo(handleOf<cl_mem>(memory, mem::fields), CL_MEM_MAP_COUNT, sizeof count, &count, nullptr);
        return count;
    }

    // Reads size bytes of a large buffer into block: refused unless the block holds them.
    static cl_int readInto(REALmemoryBlock block, Integer size, REALobject on = queue())
    {
        queue::ReadBufferShort(on, source_.Get(), 0, size, block);
        return queue::fields.lastError(on);
    }

    static void SetUpTestSuite()
    {
        GuardedQueue::SetUpTestSuite();
        source_ = newBuffer(context(), kSize);
    }
    static void TearDownTestSuite()
    {
        source_ = nullptr;
        GuardedQueue::TearDownTestSuite();
    }

private:
    static inline Ref<Object> source_;
};

TEST_F(Mappings, AnEmptyImageRegionMapsNothing)
{
    Ref<Object> image = newImage(context(), kSide, kSide);
    struct Region {
        const char* name;
        Integer x, y, width, height;
    };
    const Region regions[] = {
        {"no width", 0, kSide - 1, 0, 1},
        {"no height", kSide - 1, 0, 1, 0},
    };
    for (const Region& r : regions) {
        SCOPED_TRACE(r.name);
        Integer row = -1, slice = -1;
        Ref<MemoryBlock> mapped = Ref<MemoryBlock>::Adopt(
            queue::MapImageShort(queue(), image.Get(), CL_MAP_READ, r.x, r.y, 0, r.width, r.height, 1, &row, &slice));
        EXPECT_EQ(lastError(), CL_INVALID_VALUE);
        EXPECT_FALSE(mapped);
        EXPECT_EQ(row, 0);
        if (mapped) {
            EXPECT_EQ(readInto(mapped.Get(), kSize), CL_INVALID_VALUE) << "an empty mapping takes no bytes";
        }
    }
    EXPECT_EQ(mapCount(image.Get()), 0u);
}

TEST_F(Mappings, ABlockTakesNothingOnceItsMappingHasEnded)
{
    Ref<Object> buffer = newBuffer(context(), kSize);
    Ref<Object> image = newImage(context(), 4, 4);
    Ref<MemoryBlock> mapped = map(buffer.Get(), kSize - kMapped);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(readInto(mapped.Get(), kMapped), CL_SUCCESS) << "the mapping's own bytes";
    std::copy_n(pattern(kMapped, 2).begin(), kMapped, static_cast<unsigned char*>(mapped->Ptr()));
    queue::UnmapShort(queue(), buffer.Get(), mapped.Get());
    ASSERT_EQ(lastError(), CL_SUCCESS);

    const std::pair<const char*, std::function<void()>> calls[] = {
        {"read into it", [&] { readInto(mapped.Get(), kSize); }},
        {"read its own size into it", [&] { readInto(mapped.Get(), kMapped); }},
        {"write from it", [&] { queue::WriteBufferShort(queue(), buffer.Get(), 0, kMapped, mapped.Get()); }},
        {"read an image into it",
         [&] { queue::ReadImageShort(queue(), image.Get(), 0, 0, 0, 4, 4, 1, 0, 0, mapped.Get()); }},
        {"unmap it again", [&] { queue::UnmapShort(queue(), buffer.Get(), mapped.Get()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(lastError(), CL_INVALID_VALUE);
    }
    Ref<MemoryBlock> back = MemoryBlock::New(kMapped);
    queue::ReadBufferShort(queue(), buffer.Get(), kSize - kMapped, kMapped, back.Get());
    EXPECT_EQ(bytesOf(back.Get(), kMapped), pattern(kMapped, 2)) << "the buffer is as the mapping left it";
    EXPECT_EQ(mapped->RefCount(), 1) << "the mapping's hold ended with it";
}

// A memory object made over a mapping's block would go on using its bytes after the mapping
// ended and its memory object was destroyed: it takes a copy of them only.
TEST_F(Mappings, AMemoryObjectTakesOnlyACopyOfAMapping)
{
    Ref<Object> copy = newObject("CLMemQXT");
    Ref<Object> inPlace = newObject("CLMemQXT");
    Ref<Object> picture = newObject("CLMemQXT");
    {
        Ref<Object> buffer = newBuffer(context(), kSize);
        Ref<MemoryBlock> mapped = map(buffer.Get(), 0, kSize);
        ASSERT_TRUE(mapped);
        std::copy_n(pattern(kSize, 3).begin(), kSize, static_cast<unsigned char*>(mapped->Ptr()));
        mem::Buffer(inPlace.Get(), context(), CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, kSize, mapped.Get());
        EXPECT_EQ(mem::fields.lastError(inPlace.Get()), CL_INVALID_HOST_PTR);
        mem::Image2D(picture.Get(), context(), CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR,
                     newFormat(CL_RGBA, CL_UNORM_INT8).Get(), kSide, kSide, 0, mapped.Get());
        EXPECT_EQ(mem::fields.lastError(picture.Get()), CL_INVALID_HOST_PTR);
        mem::Buffer(copy.Get(), context(), CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, kSize, mapped.Get());
        EXPECT_EQ(mem::fields.lastError(copy.Get()), CL_SUCCESS);
        queue::UnmapShort(queue(), buffer.Get(), mapped.Get());
        ASSERT_EQ(lastError(), CL_SUCCESS);
    }
    queue::Finish(queue());
    Ref<MemoryBlock> back = MemoryBlock::New(kSize);
    queue::ReadBufferShort(queue(), copy.Get(), 0, kSize, back.Get());
    EXPECT_EQ(bytesOf(back.Get(), kSize), pattern(kSize, 3));
    for (REALobject refused : {inPlace.Get(), picture.Get()}) {
        EXPECT_EQ(mem::fields.handle(refused), 0);
        if (mem::fields.handle(refused) != 0) queue::ReadBufferShort(queue(), refused, 0, kSide, back.Get());
    }
}

TEST_F(Mappings, TwoMappingsOfOneRangeAreTwoMappings)
{
    Ref<Object> buffer = newBuffer(context(), kSize);
    Ref<MemoryBlock> first = map(buffer.Get());
    Ref<MemoryBlock> second = map(buffer.Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(mapCount(buffer.Get()), 2u);

    queue::UnmapShort(queue(), buffer.Get(), first.Get());
    EXPECT_EQ(lastError(), CL_SUCCESS);
    queue::UnmapShort(queue(), buffer.Get(), first.Get());
    EXPECT_EQ(lastError(), CL_INVALID_VALUE) << "the first mapping has ended; the second is not its to end";
    EXPECT_EQ(mapCount(buffer.Get()), 1u);
    EXPECT_EQ(readInto(first.Get(), kMapped), CL_INVALID_VALUE);
    EXPECT_EQ(readInto(second.Get(), kMapped), CL_SUCCESS);
    EXPECT_EQ(readInto(second.Get(), kMapped + 1), CL_INVALID_VALUE);

    queue::UnmapShort(queue(), buffer.Get(), second.Get());
    EXPECT_EQ(lastError(), CL_SUCCESS);
    EXPECT_EQ(mapCount(buffer.Get()), 0u);
    EXPECT_EQ(readInto(second.Get(), kMapped), CL_INVALID_VALUE);
}

// A block the map commands did not hand out can say no more than its place: OpenCL ends one of
// the mappings there, and no block of them takes bytes any more.
TEST_F(Mappings, AnUnmapThroughAnotherBlockEndsEveryMappingOfItsPlace)
{
    Ref<Object> buffer = newBuffer(context(), kSize);
    Ref<MemoryBlock> first = map(buffer.Get());
    Ref<MemoryBlock> second = map(buffer.Get());
    ASSERT_TRUE(first && second);
    Ref<MemoryBlock> view = MemoryBlock::View(first->Ptr());
    queue::UnmapShort(queue(), buffer.Get(), view.Get());
    EXPECT_EQ(lastError(), CL_SUCCESS);
    EXPECT_EQ(readInto(first.Get(), kMapped), CL_INVALID_VALUE);
    EXPECT_EQ(readInto(second.Get(), kMapped), CL_INVALID_VALUE);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 1);
    queue::UnmapShort(queue(), buffer.Get(), view.Get());
    EXPECT_EQ(lastError(), CL_SUCCESS) << "OpenCL's other mapping of the place ends through the view too";
}

TEST_F(Mappings, AnUnmapOfAnotherObjectLeavesTheMapping)
{
    Ref<Object> buffer = newBuffer(context(), kSize);
    Ref<Object> other = newBuffer(context(), kSize);
    Ref<MemoryBlock> mapped = map(buffer.Get());
    ASSERT_TRUE(mapped);
    queue::UnmapShort(queue(), other.Get(), mapped.Get());
    EXPECT_NE(lastError(), CL_SUCCESS);
    EXPECT_EQ(readInto(mapped.Get(), kMapped), CL_SUCCESS);
    queue::UnmapShort(queue(), buffer.Get(), mapped.Get());
    EXPECT_EQ(lastError(), CL_SUCCESS);
}

// Threads mapping one buffer, each its own range on its own queue (whose LastError is the
// thread's), over and over: every block takes its own bytes while mapped and none after, whatever
// the other threads map and unmap meanwhile.
TEST_F(Mappings, ThreadsMappingOneBufferEachEndOnlyTheirOwnMappings)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    Ref<Object> buffer = newBuffer(context(), kSize);
    std::vector<Ref<Object>> queues;
    for (int t = 0; t < kThreads; ++t) {
        queues.push_back(newObject("CLCommandQueueQXT"));
        queue::Constructor(queues.back().Get(), context(), device(), 0);
        ASSERT_EQ(queue::fields.lastError(queues.back().Get()), CL_SUCCESS);
    }
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            REALobject own = queues[t].Get();
            for (int round = 0; round < kRounds; ++round) {
                Ref<MemoryBlock> mapped = Ref<MemoryBlock>::Adopt(
                    queue::MapBufferShort(own, buffer.Get(), CL_MAP_READ | CL_MAP_WRITE, t * kMapped, kMapped));
                if (!mapped) {
                    ++failures;
                    return;
                }
                const cl_int whileMapped = readInto(mapped.Get(), kMapped, own);
                queue::UnmapShort(own, buffer.Get(), mapped.Get());
                const cl_int unmapped = queue::fields.lastError(own);
                if (whileMapped != CL_SUCCESS || unmapped != CL_SUCCESS ||
                    readInto(mapped.Get(), kMapped, own) != CL_INVALID_VALUE)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (const Ref<Object>& q : queues) queue::Finish(q.Get());
    EXPECT_EQ(mapCount(buffer.Get()), 0u);
}

} // namespace
