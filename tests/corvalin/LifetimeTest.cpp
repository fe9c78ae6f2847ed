// What OpenCL still uses after the call that handed it over, on PoCL through the real host: the
// blocks of transfers that do not block, blocks that memory objects use in place, and memory
// objects set as kernel arguments. Each row runs twice: once keeping everything (every byte must
// arrive), once letting go while the command waits behind a gate (a user event).
//
// The blocks are guarded (see GuardedQueue.h).
#include <gtest/gtest.h>

#include <algorithm>

#include "GuardedQueue.h"

extern "C" {
// OpenCL 1.1; the tests see the 1.0 declarations only.
CL_API_ENTRY cl_event CL_API_CALL clCreateUserEvent(cl_context context, cl_int* error);
CL_API_ENTRY cl_int CL_API_CALL clSetUserEventStatus(cl_event event, cl_int status);
}

namespace {

using namespace members;
using namespace pocl;

constexpr std::size_t kSize = 1024 * 1024; // well above the threshold
constexpr std::size_t kSide = 256;         // an RGBA image of 256 x 256 takes 256 KiB

struct Row {
    const char* name;
    void (*run)(bool dropping);
};

class Lifetimes : public GuardedQueue, public ::testing::WithParamInterface<Row> {};

// A user event in a wait list, as the host program would pass it.
class Gate {
public:
    Gate()
    {
        cl_int error = CL_SUCCESS;
        event_ = clCreateUserEvent(Lifetimes::rawContext(), &error);
        EXPECT_EQ(error, CL_SUCCESS);
        wrapper_ = NewWrapper("CLEventQXT", EventFields, event_);
        list_->Append(reinterpret_cast<REALword>(wrapper_.Get()));
    }
    REALobjectArray list() { return list_->ObjectHandle(); }

    // Lets the command through and waits for it.
    void open()
    {
        EXPECT_EQ(clSetUserEventStatus(event_, CL_COMPLETE), CL_SUCCESS);
        queue::Finish(Lifetimes::queue());
        EXPECT_EQ(queue::fields.lastError(Lifetimes::queue()), CL_SUCCESS);
    }

private:
    cl_event event_ = nullptr;
    Ref<Object> wrapper_;
    Ref<HostArray> list_ = HostArray::New(kREALArrayObject);
};

// Enqueues a command behind a gate and, when dropping, lets go with letGo while it waits; then
// opens the gate.
template <class Enqueue, class LetGo>
void behindGate(bool dropping, Enqueue enqueue, LetGo letGo)
{
    Gate gate;
    OutEvent done;
    enqueue(gate.list(), &done);
    EXPECT_EQ(queue::fields.lastError(Lifetimes::queue()), CL_SUCCESS);
    if (dropping) letGo();
    gate.open();
}

using LetGo = void (*)(Ref<Object>& buffer, Ref<MemoryBlock>& into);

// Reads the whole of a buffer made over a block (flags: copied, or used in place) into another
// block without blocking; the host program drops its block of the buffer at once, and lets go
// with letGo while the read waits. A block still held then has every byte.
void readWhole(bool dropping, std::uint64_t flags, LetGo letGo)
{
    Ref<Object> buffer =
        newBuffer(Lifetimes::context(), kSize, CL_MEM_READ_WRITE | flags, blockOf(pattern(kSize, 3)).Get());
    Ref<MemoryBlock> into = MemoryBlock::New(kSize);
    behindGate(
        dropping,
        [&](Events waits, EventVariable done) {
            queue::ReadBuffer(Lifetimes::queue(), buffer.Get(), false, 0, kSize, into.Get(), waits, done);
        },
        [&] { letGo(buffer, into); });
    if (into) {
        EXPECT_EQ(bytesOf(into.Get(), kSize), pattern(kSize, 3));
    }
}

void writeNotBlocking(bool dropping)
{
    Ref<Object> buffer = newBuffer(Lifetimes::context(), kSize);
    Ref<MemoryBlock> from = blockOf(pattern(kSize, 4));
    behindGate(
        dropping,
        [&](Events waits, EventVariable done) {
            queue::WriteBuffer(Lifetimes::queue(), buffer.Get(), false, 0, kSize, from.Get(), waits, done);
        },
        [&] { from = nullptr; });
    Ref<MemoryBlock> back = MemoryBlock::New(kSize);
    queue::ReadBufferShort(Lifetimes::queue(), buffer.Get(), 0, kSize, back.Get());
    EXPECT_EQ(bytesOf(back.Get(), kSize), pattern(kSize, 4)) << "every byte written, block dropped or not";
}

void imageReadNotBlocking(bool dropping)
{
    constexpr std::size_t kBytes = kSide * kSide * 4;
    Ref<Object> image = newImage(Lifetimes::context(), kSide, kSide);
    queue::WriteImageShort(Lifetimes::queue(), image.Get(), 0, 0, 0, kSide, kSide, 1, 0, 0,
                           blockOf(pattern(kBytes, 5)).Get());
    Ref<MemoryBlock> into = MemoryBlock::New(kBytes);
    behindGate(
        dropping,
        [&](Events waits, EventVariable done) {
            queue::ReadImage(Lifetimes::queue(), image.Get(), false, 0, 0, 0, kSide, kSide, 1, 0, 0, into.Get(), waits,
                             done);
        },
        [&] { into = nullptr; });
    if (!dropping) {
        EXPECT_EQ(bytesOf(into.Get(), kBytes), pattern(kBytes, 5));
    }
}

void memoryArgumentDropped(bool dropping)
{
    constexpr std::size_t kCount = 64;
    Ref<Object> kernel =
        rawKernel(Lifetimes::rawContext(), "__kernel void fill(__global int* v) { v[get_global_id(0)] = 7; }", "fill");
    Ref<Object> buffer = newBuffer(Lifetimes::context(), kCount * sizeof(cl_int));
    kernel::SetArgMem(kernel.Get(), 0, buffer.Get());
    ASSERT_EQ(kernel::fields.lastError(kernel.Get()), CL_SUCCESS);
    if (dropping) buffer = nullptr;
    queue::NDRangeShort(Lifetimes::queue(), kernel.Get(), kCount, 0);
    EXPECT_EQ(queue::fields.lastError(Lifetimes::queue()), CL_SUCCESS);
    queue::Finish(Lifetimes::queue());
    if (dropping) return;
    Ref<MemoryBlock> back = MemoryBlock::New(kCount * sizeof(cl_int));
    queue::ReadBufferShort(Lifetimes::queue(), buffer.Get(), 0, kCount * sizeof(cl_int), back.Get());
    EXPECT_EQ(std::vector<cl_int>(static_cast<cl_int*>(back->Ptr()), static_cast<cl_int*>(back->Ptr()) + kCount),
              std::vector<cl_int>(kCount, 7));
    kernel = nullptr;
    EXPECT_EQ(mem::ReferenceCount(buffer.Get()), 1u) << "the kernel's reference goes with the kernel";
}

// Writes through a mapping of the buffer's last bytes and unmaps it; when dropping, the buffer
// goes with it. The block the host program still holds then takes nothing: OpenCL would write
// past the mapping, or into the freed buffer.
void mappedBlockAfterItsUnmap(bool dropping)
{
    constexpr std::size_t kMapped = 64;
    Ref<Object> buffer = newBuffer(Lifetimes::context(), kSize);
    Ref<MemoryBlock> mapped = Ref<MemoryBlock>::Adopt(
        queue::MapBufferShort(Lifetimes::queue(), buffer.Get(), CL_MAP_WRITE, kSize - kMapped, kMapped));
    ASSERT_TRUE(mapped);
    std::copy_n(pattern(kMapped, 6).begin(), kMapped, static_cast<unsigned char*>(mapped->Ptr()));
    queue::UnmapShort(Lifetimes::queue(), buffer.Get(), mapped.Get());
    EXPECT_EQ(queue::fields.lastError(Lifetimes::queue()), CL_SUCCESS);
    if (!dropping) {
        Ref<MemoryBlock> back = MemoryBlock::New(kMapped);
        queue::ReadBufferShort(Lifetimes::queue(), buffer.Get(), kSize - kMapped, kMapped, back.Get());
        EXPECT_EQ(bytesOf(back.Get(), kMapped), pattern(kMapped, 6)) << "every byte written while mapped";
    }
    if (dropping) buffer = nullptr;
    Ref<Object> other = newBuffer(Lifetimes::context(), kSize);
    queue::ReadBufferShort(Lifetimes::queue(), other.Get(), 0, kSize, mapped.Get());
    EXPECT_EQ(queue::fields.lastError(Lifetimes::queue()), CL_INVALID_VALUE);
}

TEST_P(Lifetimes, WhatOpenCLStillUsesOutlivesTheHostProgramsReference)
{
    for (bool dropping : {false, true}) {
        SCOPED_TRACE(dropping ? "let go" : "kept");
        GetParam().run(dropping);
    }
}

const Row kRows[] = {
    {"ReadNotBlocking",
     [](bool dropping) {
         readWhole(dropping, CL_MEM_COPY_HOST_PTR, [](Ref<Object>&, Ref<MemoryBlock>& into) { into = nullptr; });
     }},
    {"WriteNotBlocking", &writeNotBlocking},
    {"ImageReadNotBlocking", &imageReadNotBlocking},
    {"ObjectInPlaceDropped",
     [](bool dropping) {
         readWhole(dropping, CL_MEM_USE_HOST_PTR, [](Ref<Object>& buffer, Ref<MemoryBlock>&) { buffer = nullptr; });
     }},
    {"ObjectInPlaceConstructedAgain",
     [](bool dropping) {
         readWhole(dropping, CL_MEM_USE_HOST_PTR, [](Ref<Object>& buffer, Ref<MemoryBlock>&) {
             mem::Buffer(buffer.Get(), Lifetimes::context(), CL_MEM_READ_WRITE, 64, nullptr);
         });
     }},
    {"MemoryArgumentDropped", &memoryArgumentDropped},
    {"MappedBlockAfterItsUnmap", &mappedBlockAfterItsUnmap},
};

INSTANTIATE_TEST_SUITE_P(Rows, Lifetimes, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

} // namespace
