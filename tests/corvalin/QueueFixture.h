// One context and command queue on the first OpenCL device, made through Corvalin once for every
// test that needs them, with small makers of buffers, images, blocks and kernels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ClassMembers.h"
#include "PoclFixture.h"
#include "runtime/MemoryBlock.h"

namespace pocl {

class OnQueue : public OnPocl {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static REALobject context() { return context_.Get(); }
    static REALobject queue() { return queue_.Get(); }
    static REALobject device() { return device_.Get(); }
    static cl_context rawContext();
    static cl_command_queue rawQueue();
    static cl_device_id rawDevice();

private:
    static Ref<Object> context_;
    static Ref<Object> queue_;
    static Ref<Object> device_;
};

Ref<Object> newObject(const char* className);
template <class Handle>
Handle handleOf(REALobject wrapper, members::Fields& fields)
{
    return reinterpret_cast<Handle>(fields.handle(wrapper));
}

// A host block holding bytes (size bytes.size()).
Ref<MemoryBlock> blockOf(const std::vector<unsigned char>& bytes);
std::vector<unsigned char> bytesOf(REALmemoryBlock block, std::size_t size);
// Bytes 0, 1, 2, ... seed-shifted.
std::vector<unsigned char> pattern(std::size_t size, unsigned seed = 1);

// A read-write buffer of size bytes in the test context.
Ref<Object> newBuffer(REALobject context, std::size_t size, std::uint64_t flags = CL_MEM_READ_WRITE,
                      REALmemoryBlock host = nullptr);
// An RGBA 8-bit 2-D image of width x height.
Ref<Object> newImage(REALobject context, std::size_t width, std::size_t height);
Ref<Object> newFormat(cl_channel_order order, cl_channel_type type);

// A kernel of name built from source with raw OpenCL, wrapped as CLKernelQXT (the wrapper owns a
// reference of its own).
Ref<Object> rawKernel(cl_context context, const char* source, const char* name);

// Whether done() comes true within a generous bound. OpenCL destroys an object, and calls its
// destructor callback, once the commands that used it are done: on a thread of its own, maybe
// after the call that released it returned.
bool eventually(const std::function<bool()>& done);

// The reference count OpenCL reports for a context, queue or memory object.
cl_uint contextReferences(cl_context context);
cl_uint queueReferences(cl_command_queue queue);

// An event variable (outEvent) as the host program holds it: released when it goes.
struct OutEvent {
    REALobject value = nullptr;
    ~OutEvent();
    REALobject* operator&() { return &value; }
};

} // namespace pocl
