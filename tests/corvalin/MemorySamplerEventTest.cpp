// CLMemQXT, CLImageFormatQXT, CLSamplerQXT and CLEventQXT on PoCL through the real host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QueueFixture.h"
#include "runtime/Exceptions.h"

namespace {

using namespace members;
using namespace pocl;

// Buffers made over a host block with CL_MEM_USE_HOST_PTR hold a reference to that block, shown
// through Target, until the memory object goes. With CL_MEM_COPY_HOST_PTR, Target stays nil and
// the block's count never rises. Both cases are then read back through a copy to show the bytes
// arrived.
TEST_F(OnQueue, UseHostPtrKeepsItsBlockLockedUntilTheDestructor)
{
    Ref<MemoryBlock> block = blockOf(pattern(256));
    // The count with only the test's own reference; the later checks compare against it rather
    // than against a fixed number.
    const intptr_t alone = block->RefCount();
    struct Case {
        const char* name;
        std::uint64_t flags;
        bool kept;
    };
    const Case cases[] = {
        {"use host ptr", CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, true},
        {"copy host ptr", CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Ref<Object> buffer = newBuffer(context(), 256, c.flags, block.Get());
            // Adopt takes over the reference Target hands back, so releasing target below leaves
            // only what the memory object itself holds.
            Ref<MemoryBlock> target = Ref<MemoryBlock>::Adopt(mem::Target(buffer.Get()));
            EXPECT_EQ(target.Get(), c.kept ? block.Get() : nullptr);
            // Dropped before the count check so the comparison measures the memory object's hold,
            // not this local one; in the copy case it is already nil.
            target = nullptr;
            EXPECT_EQ(block->RefCount() > alone, c.kept);
            // The contents are checked through a buffer-to-buffer copy and a read of that copy, so
            // the 256 pattern bytes must be in the source buffer whether it works in place or from
            // its own copy.
            Ref<Object> copy = newBuffer(context(), 256);
            queue::CopyBufferShort(queue(), buffer.Get(), copy.Get(), 0, 0, 256);
            Ref<MemoryBlock> back = MemoryBlock::New(256);
            queue::ReadBufferShort(queue(), copy.Get(), 0, 256, back.Get());
            EXPECT_EQ(bytesOf(back.Get(), 256), pattern(256));
            // Flags come back exactly as given, the host-pointer bit included.
            EXPECT_EQ(mem::Flags(buffer.Get()), c.flags);
        }
        // The closing brace destroyed buffer, copy and back, so the block's count must return to
        // the baseline; it is polled through eventually rather than checked once.
        EXPECT_TRUE(eventually([&] { return block->RefCount() == alone; })) << "given back by the destructor";
    }
}

// Target is a field the host program may overwrite; the block OpenCL uses in place stays with the
// memory object all the same.
TEST_F(OnQueue, TargetOverwrittenByTheHostLeavesTheBlockWithTheMemoryObject)
{
    constexpr std::size_t kSize = 64 * 1024;
    Ref<MemoryBlock> block = blockOf(pattern(kSize));
    const intptr_t alone = block->RefCount();
    Ref<Object> buffer = newBuffer(context(), kSize, CL_MEM_READ_WRITE | CL_MEM_USE_HOST_PTR, block.Get());
    // Clearing Target only changes what the getter reports; the reference the memory object took
    // at creation stays, as the next two checks show.
    mem::SetTarget(buffer.Get(), nullptr);
    EXPECT_EQ(mem::Target(buffer.Get()), nullptr);
    EXPECT_GT(block->RefCount(), alone) << "the memory object still holds the block";

    // The block is the memory object's alone now; OpenCL writes into it on the next transfer.
    MemoryBlock* const inPlace = block.Get();
    // From here the memory object holds the only reference, which keeps inPlace valid for the byte
    // check below.
    block = nullptr;
    // Seed 5 makes the written pattern differ from the block's first contents, so finding it in
    // inPlace shows the write went into the block itself.
    queue::WriteBufferShort(queue(), buffer.Get(), 0, kSize, blockOf(pattern(kSize, 5)).Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    Ref<MemoryBlock> back = MemoryBlock::New(kSize);
    queue::ReadBufferShort(queue(), buffer.Get(), 0, kSize, back.Get());
    EXPECT_EQ(bytesOf(back.Get(), kSize), pattern(kSize, 5));
    EXPECT_EQ(bytesOf(inPlace, kSize), pattern(kSize, 5)) << "the bytes lie in the block";

    // Another block written into Target is the host program's own business.
    Ref<MemoryBlock> shown = MemoryBlock::New(16);
    const intptr_t shownAlone = shown->RefCount();
    // Target now names a block the object was not created over; the count check after the object
    // is dropped shows that whatever reference SetTarget took is released with it.
    mem::SetTarget(buffer.Get(), shown.Get());
    buffer = nullptr;
    EXPECT_EQ(shown->RefCount(), shownAlone) << "given back with the object";
}

TEST_F(OnQueue, HostBlocksSmallerThanTheMemoryObjectAreRefused)
{
    // 32 bytes, the size each case in the first table asks to exceed.
    Ref<MemoryBlock> small = blockOf(pattern(32));
    Ref<Object> rgba = newFormat(CL_RGBA, CL_UNORM_INT8);
    Ref<Object> mappedBuffer = newBuffer(context(), 4096);
    // A 64-byte mapping of a 4096-byte buffer, used as a host block far smaller than the 1 MiB
    // buffer asked for below.
    Ref<MemoryBlock> mapped =
        Ref<MemoryBlock>::Adopt(queue::MapBufferShort(queue(), mappedBuffer.Get(), CL_MAP_READ, 0, 64));
    ASSERT_TRUE(mapped);
    struct Case {
        const char* name;
        std::function<void(REALobject)> construct;
    };
    // Each case needs more bytes than its block holds: 33 or 64 from 32; 1 MiB from the 64-byte
    // mapping; a 3 x 3 RGBA image at 4 bytes a pixel needs 36; 2 x 2 rows at pitch 28 need 56; 2 x
    // 2 x 3 needs 48.
    const Case cases[] = {
        {"buffer", [&](REALobject m) { mem::Buffer(m, context(), CL_MEM_COPY_HOST_PTR, 33, small.Get()); }},
        {"buffer in place", [&](REALobject m) { mem::Buffer(m, context(), CL_MEM_USE_HOST_PTR, 64, small.Get()); }},
        {"buffer from a mapping",
         [&](REALobject m) { mem::Buffer(m, context(), CL_MEM_COPY_HOST_PTR, 1024 * 1024, mapped.Get()); }},
        {"2-D image",
         [&](REALobject m) { mem::Image2D(m, context(), CL_MEM_COPY_HOST_PTR, rgba.Get(), 3, 3, 0, small.Get()); }},
        {"2-D image rows",
         [&](REALobject m) { mem::Image2D(m, context(), CL_MEM_COPY_HOST_PTR, rgba.Get(), 2, 2, 28, small.Get()); }},
        {"3-D image",
         [&](REALobject m) {
             mem::Image3D(m, context(), CL_MEM_COPY_HOST_PTR, rgba.Get(), 2, 2, 3, 0, 0, small.Get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh, unconstructed object each time, so a refused construction is seen to leave no
        // handle (0) and no Target, and nothing carries over between cases.
        Ref<Object> made = newObject("CLMemQXT");
        c.construct(made.Get());
        EXPECT_EQ(mem::fields.lastError(made.Get()), CL_INVALID_HOST_PTR);
        EXPECT_EQ(mem::fields.handle(made.Get()), 0);
        EXPECT_EQ(mem::Target(made.Get()), nullptr);
    }
    // The mapping is given back only after the loop, since the mapping case reads from it.
    queue::UnmapShort(queue(), mappedBuffer.Get(), mapped.Get());

    // With explicit pitches OpenCL takes whole rows (2-D) or whole slices (3-D), the padding of
    // the last one included: 16 x 8 at row pitch 100 takes 800 bytes, 8 x 4 x 2 at slice pitch
    // 224 takes 448.
    struct PitchCase {
        const char* name;
        std::uint64_t flags;
        bool threeD;
    };
    const PitchCase pitchCases[] = {
        {"2-D copied", CL_MEM_COPY_HOST_PTR, false},
        {"2-D in place", CL_MEM_USE_HOST_PTR, false},
        {"3-D copied", CL_MEM_COPY_HOST_PTR, true},
        {"3-D in place", CL_MEM_USE_HOST_PTR, true},
    };
    for (const PitchCase& c : pitchCases) {
        // Each size from the comment above is tried one byte short and exactly, e.g. 799 bytes
        // refused and 800 accepted for the 2-D cases.
        const std::size_t needed = c.threeD ? 448 : 800;
        for (std::size_t size : {needed - 1, needed}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            Ref<MemoryBlock> block = blockOf(pattern(size));
            Ref<Object> made = newObject("CLMemQXT");
            if (c.threeD) mem::Image3D(made.Get(), context(), c.flags, rgba.Get(), 8, 4, 2, 0, 224, block.Get());
            else mem::Image2D(made.Get(), context(), c.flags, rgba.Get(), 16, 8, 100, block.Get());
            EXPECT_EQ(mem::fields.lastError(made.Get()), size == needed ? CL_SUCCESS : CL_INVALID_HOST_PTR);
            EXPECT_EQ(mem::fields.handle(made.Get()) != 0, size == needed);
        }
    }
    // 32 bytes for a 32-byte buffer: the size check refuses only blocks that are truly smaller.
    Ref<Object> exact = newBuffer(context(), 32, CL_MEM_USE_HOST_PTR, small.Get());
    EXPECT_NE(mem::fields.handle(exact.Get()), 0) << "a block of exactly the size is enough";

    Ref<Object> made = newObject("CLMemQXT");
    // With CL_MEM_USE_HOST_PTR but no block, the error lands in lastError and nothing is thrown,
    // unlike the nil context below.
    mem::Buffer(made.Get(), context(), CL_MEM_USE_HOST_PTR, 64, nullptr);
    EXPECT_EQ(mem::fields.lastError(made.Get()), CL_INVALID_HOST_PTR) << "OpenCL's own answer to no block";
    // A nil context raises NilObjectException with this message; reaching ADD_FAILURE means
    // nothing was thrown.
    try {
        mem::Buffer(made.Get(), nullptr, CL_MEM_READ_WRITE, 64, nullptr);
        ADD_FAILURE();
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message(), "context is nil");
    }
}

TEST_F(OnQueue, MemoryAndImageGetters)
{
    Ref<Object> buffer = newBuffer(context(), 1 << 20);
    EXPECT_EQ(mem::Size(buffer.Get()), 1048576u);
    EXPECT_EQ(mem::Type(buffer.Get()), static_cast<std::uint32_t>(CL_MEM_OBJECT_BUFFER));
    EXPECT_EQ(mem::ReferenceCount(buffer.Get()), 1u);
    // An image getter on a buffer yields 0.
    EXPECT_EQ(mem::ImageWidth(buffer.Get()), 0u);

    Ref<Object> image = newImage(context(), 4, 3);
    struct Getter {
        const char* name;
        PluginEntry<std::uint64_t(REALobject)>& member;
        cl_image_info query;
    };
    // Each getter is compared with a direct clGetImageInfo on the same handle; expected starts at
    // 0, so a failing raw query compares as 0 too.
    const Getter getters[] = {
        {"element size", mem::ImageElementSize, CL_IMAGE_ELEMENT_SIZE},
        {"row pitch", mem::ImageRowPitch, CL_IMAGE_ROW_PITCH},
        {"slice pitch", mem::ImageSlicePitch, CL_IMAGE_SLICE_PITCH},
        {"width", mem::ImageWidth, CL_IMAGE_WIDTH},
        {"height", mem::ImageHeight, CL_IMAGE_HEIGHT},
        {"depth", mem::ImageDepth, CL_IMAGE_DEPTH},
    };
    const auto raw = handleOf<cl_mem>(image.Get(), mem::fields);
    for (const Getter& g : getters) {
        SCOPED_TRACE(g.name);
        std::size_t expected = 0;
        clGetImageInfo(raw, g.query, sizeof expected, &expected, nullptr);
        EXPECT_EQ(g.member(image.Get()), expected);
        // lastError is read after each getter, so all six image queries must succeed on a 2-D
        // image, depth and slice pitch included.
        EXPECT_EQ(mem::fields.lastError(image.Get()), CL_SUCCESS);
    }
    EXPECT_EQ(mem::ImageWidth(image.Get()), 4u);
    // 4 bytes an element, since RGBA with CL_UNORM_INT8 (checked below) has four one-byte
    // channels.
    EXPECT_EQ(mem::ImageElementSize(image.Get()), 4u);
    EXPECT_EQ(mem::Type(image.Get()), static_cast<std::uint32_t>(CL_MEM_OBJECT_IMAGE2D));
    // ImageFormat returns a new format object, whose reference Adopt takes over.
    Ref<Object> format = Ref<Object>::Adopt(mem::ImageFormat(image.Get()));
    ASSERT_TRUE(format);
    EXPECT_EQ(format::ChannelOrder(format.Get()), CL_RGBA);
    EXPECT_EQ(format::ChannelDataType(format.Get()), CL_UNORM_INT8);

    Ref<Object> volume = newObject("CLMemQXT");
    // 3-D image support is optional for an OpenCL device, so the 3-D checks only run when
    // construction succeeded.
    mem::Image3D(volume.Get(), context(), CL_MEM_READ_ONLY, newFormat(CL_R, CL_FLOAT).Get(), 4, 4, 2, 0, 0, nullptr);
    if (mem::fields.lastError(volume.Get()) == CL_SUCCESS) {
        EXPECT_EQ(mem::ImageDepth(volume.Get()), 2u);
        EXPECT_EQ(mem::Type(volume.Get()), static_cast<std::uint32_t>(CL_MEM_OBJECT_IMAGE3D));
    }

    Ref<Object> noFormat = newObject("CLMemQXT");
    // A nil format goes through as a zeroed one: the raw call below with a {0, 0} cl_image_format
    // must fail with the very error stored here.
    mem::Image2D(noFormat.Get(), context(), CL_MEM_READ_WRITE, nullptr, 4, 4, 0, nullptr);
    const cl_image_format zero{0, 0};
    cl_int rawError = CL_SUCCESS;
    clCreateImage2D(rawContext(), CL_MEM_READ_WRITE, &zero, 4, 4, 0, nullptr, &rawError);
    EXPECT_NE(rawError, CL_SUCCESS);
    EXPECT_EQ(mem::fields.lastError(noFormat.Get()), rawError) << "a nil format is (0, 0)";
}

TEST_F(OnQueue, SamplerGetters)
{
    Ref<Object> sampler = newObject("CLSamplerQXT");
    // true asks for normalized coordinates.
    sampler::Constructor(sampler.Get(), context(), true, CL_ADDRESS_CLAMP, CL_FILTER_LINEAR);
    ASSERT_EQ(sampler::fields.lastError(sampler.Get()), CL_SUCCESS);
    EXPECT_EQ(sampler::NormalizedCoords(sampler.Get()), 1);
    // Expected as the OpenCL header's numeric values of CL_ADDRESS_CLAMP and CL_FILTER_LINEAR, the
    // modes given to the constructor.
    EXPECT_EQ(sampler::AddressingMode(sampler.Get()), 0x1132u);
    EXPECT_EQ(sampler::FilterMode(sampler.Get()), 0x1141u);
    EXPECT_EQ(sampler::ReferenceCount(sampler.Get()), 1u);
    // The context's OpenCL reference count before the sampler is asked for its context.
    const cl_uint before = contextReferences(rawContext());
    {
        // Context returns a new wrapper holding one more OpenCL reference to the same context;
        // leaving the scope releases it and restores the count.
        Ref<Object> ofSampler = Ref<Object>::Adopt(sampler::Context(sampler.Get()));
        EXPECT_EQ(context::fields.handle(ofSampler.Get()), context::fields.handle(context()));
        EXPECT_EQ(contextReferences(rawContext()), before + 1);
    }
    EXPECT_EQ(contextReferences(rawContext()), before);

    // Any non-zero Boolean byte is true for OpenCL.
    Ref<Object> other = newObject("CLSamplerQXT");
    sampler::Constructor(other.Get(), context(), -1, CL_ADDRESS_NONE, CL_FILTER_NEAREST);
    EXPECT_EQ(sampler::fields.lastError(other.Get()), CL_SUCCESS);
    EXPECT_EQ(sampler::NormalizedCoords(other.Get()), 1);

    // A nil context throws rather than being reported through lastError.
    EXPECT_THROW(sampler::Constructor(other.Get(), nullptr, false, CL_ADDRESS_NONE, CL_FILTER_NEAREST),
                 NilObjectException);
}

TEST_F(OnQueue, EventStatusAndProfilingTimes)
{
    Ref<Object> profiling = newObject("CLCommandQueueQXT");
    // Only this queue enables profiling; the fixture's queue() serves as the queue without it.
    queue::Constructor(profiling.Get(), context(), device(), CL_QUEUE_PROFILING_ENABLE);
    Ref<Object> buffer = newBuffer(context(), 1024);
    Ref<MemoryBlock> block = blockOf(pattern(1024));

    for (REALobject q : {profiling.Get(), queue()}) {
        const bool profiled = q == profiling.Get();
        SCOPED_TRACE(profiled ? "profiling queue" : "plain queue");
        OutEvent written;
        // A blocking write (true) with an output event, so when it returns the command is complete
        // and its event can be queried at once.
        queue::WriteBuffer(q, buffer.Get(), true, 0, 1024, block.Get(), nullptr, &written);
        ASSERT_NE(written.value, nullptr);
        EXPECT_EQ(event::CommandExecutionStatus(written.value), CL_COMPLETE);
        EXPECT_EQ(event::CommandType(written.value), static_cast<std::uint32_t>(CL_COMMAND_WRITE_BUFFER));
        EXPECT_GE(event::ReferenceCount(written.value), 1u);
        // All four times are read before lastError is checked, so lastError reflects the last
        // query, ProfilingEnd.
        const std::uint64_t times[] = {event::ProfilingQueued(written.value), event::ProfilingSubmit(written.value),
                                       event::ProfilingStart(written.value), event::ProfilingEnd(written.value)};
        if (profiled) {
            EXPECT_EQ(EventFields.lastError(written.value), CL_SUCCESS);
            EXPECT_GT(times[0], 0u);
            // Queued, submit, start and end must never go backwards.
            for (int i = 1; i < 4; ++i) EXPECT_LE(times[i - 1], times[i]);
        } else {
            EXPECT_EQ(EventFields.lastError(written.value), CL_PROFILING_INFO_NOT_AVAILABLE);
            // Each failed profiling query yields 0, and unsigned times sum to 0 only if all four
            // are 0.
            EXPECT_EQ(times[0] + times[1] + times[2] + times[3], 0u);
        }
        // CommandQueue gives a new wrapper for the event's queue; its handle must match the queue
        // the write went to.
        Ref<Object> ofEvent = Ref<Object>::Adopt(event::CommandQueue(written.value));
        EXPECT_EQ(queue::fields.handle(ofEvent.Get()), queue::fields.handle(q));
    }

    // An event object never tied to an OpenCL event: its getters yield zero or nil, and lastError
    // is CL_INVALID_EVENT.
    Ref<Object> hostMade = newObject("CLEventQXT");
    EXPECT_EQ(event::CommandType(hostMade.Get()), 0u);
    EXPECT_EQ(event::CommandExecutionStatus(hostMade.Get()), 0);
    EXPECT_EQ(event::ProfilingEnd(hostMade.Get()), 0u);
    EXPECT_EQ(event::CommandQueue(hostMade.Get()), nullptr);
    EXPECT_EQ(EventFields.lastError(hostMade.Get()), CL_INVALID_EVENT);
}

} // namespace
