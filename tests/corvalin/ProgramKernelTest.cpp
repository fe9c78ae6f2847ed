// CLProgramQXT and CLKernelQXT on PoCL through the real host: builds, logs, binaries, kernels by
// name and all at once, arguments of every type checked on the host, work-group queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QueueFixture.h"
#include "runtime/Exceptions.h"
#include "runtime/HostArray.h"
#include "runtime/HostString.h"

extern "C" {
// OpenCL 1.2; the tests see the 1.0 declarations only.
CL_API_ENTRY cl_int CL_API_CALL clGetKernelArgInfo(cl_kernel kernel, cl_uint index, cl_uint query, std::size_t size,
                                                   void* value, std::size_t* sizeReturned);
}

namespace {

constexpr cl_uint kArgAddressQualifier = 0x1196;
constexpr cl_uint kArgAddressGlobal = 0x119B;

using namespace members;
using namespace pocl;

// Converts a UTF-8 std::string into the host's string type so that test text can be passed to the
// wrapper methods, which take host strings.
StringRef text(const std::string& utf8) { return HostString::FromUTF8(utf8); }

// Builds a host string array whose elements are the host strings of the given texts, in order. It
// is used to feed FromLines and FromBinaries.
Ref<HostArray> stringArray(const std::vector<std::string>& texts)
{
    Ref<HostArray> array = HostArray::New(kREALArrayString);
    for (const std::string& t : texts) array->Append(reinterpret_cast<REALword>(text(t).Get()));
    return array;
}

// Builds a host object array from the given objects in order. A nullptr entry is appended as it
// is, which lets a test pass a list that holds nil.
Ref<HostArray> objectArray(std::initializer_list<REALobject> objects)
{
    Ref<HostArray> array = HostArray::New(kREALArrayObject);
    for (REALobject object : objects) array->Append(reinterpret_cast<REALword>(object));
    return array;
}

// Reads each kernel object's FunctionName, so that a test can compare the kernels a call returned
// by their names and in their order.
std::vector<std::string> kernelNames(REALobjectArray kernels)
{
    std::vector<std::string> names;
    for (const Ref<Object>& k : Elements(kernels)) names.push_back(Text(kernel::FunctionName(k.Get())));
    return names;
}

// A program of count kernels k0, k1, ...
std::string manyKernels(int count)
{
    // For example, count 2 gives kernels k0 and k1, where k1 writes 1 into v[0].
    std::string source;
    for (int i = 0; i < count; ++i)
        source += "__kernel void k" + std::to_string(i) + "(__global int* v) { v[0] = " + std::to_string(i) + "; }\n";
    return source;
}

// A fixture on top of OnQueue, which supplies the context, device, queue and the helpers for
// buffers and raw handles used below.
class Programs : public OnQueue {
protected:
    // Creates a program from one source line and builds it for every device. A passed nullptr
    // becomes nil options rather than an empty string. A failed build is reported through EXPECT,
    // so the test continues with the program as it is.
    Ref<Object> built(const std::string& source, const char* options = nullptr)
    {
        Ref<Object> made = newObject("CLProgramQXT");
        program::FromLine(made.Get(), context(), text(source).Get());
        program::Build(made.Get(), options != nullptr ? text(options).Get() : nullptr);
        EXPECT_EQ(program::fields.lastError(made.Get()), CL_SUCCESS);
        return made;
    }
};

constexpr const char* kFirst = "__kernel void first(__global int* v) { v[0] = 1; }";
constexpr const char* kSecond = "__kernel void second(__global int* v) { v[1] = 2; }";

TEST_F(Programs, FromSourceAndFromLines)
{
    // FromLines takes the two sources as separate strings. The program's Source is expected to be
    // their plain concatenation, with no separator added.
    Ref<Object> lines = newObject("CLProgramQXT");
    program::FromLines(lines.Get(), context(), stringArray({kFirst, kSecond})->StringHandle());
    EXPECT_EQ(program::fields.lastError(lines.Get()), CL_SUCCESS);
    EXPECT_EQ(Text(program::Source(lines.Get())), std::string(kFirst) + kSecond) << "joined as they are";
    // The device list holds only the fixture's device. A maxKernels of 100 later is well above the
    // two kernels that exist.
    program::BuildForDevices(lines.Get(), objectArray({device()})->ObjectHandle(), nullptr);
    EXPECT_EQ(program::fields.lastError(lines.Get()), CL_SUCCESS);
    EXPECT_EQ(program::BuildStatus(lines.Get(), device()), CL_BUILD_SUCCESS);
    EXPECT_EQ(kernelNames(program::CreateKernelsInProgram(lines.Get(), 100)),
              (std::vector<std::string>{"first", "second"}));

    Ref<Object> line = built(kFirst);
    EXPECT_EQ(Text(program::Source(line.Get())), kFirst);
    EXPECT_EQ(program::NumDevices(line.Get()), 1u);
    EXPECT_EQ(program::ReferenceCount(line.Get()), 1u);
    const std::vector<Ref<Object>> devices = Elements(program::Devices(line.Get()));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(DeviceFields.handle(devices[0].Get()), DeviceFields.handle(device()));
    // The raw OpenCL reference count of the context before Context() is called. Holding the
    // returned object should add exactly one reference, and dropping it at the end of the block
    // should give that reference back.
    const cl_uint before = contextReferences(rawContext());
    {
        Ref<Object> ofProgram = Ref<Object>::Adopt(program::Context(line.Get()));
        EXPECT_EQ(context::fields.handle(ofProgram.Get()), context::fields.handle(context()));
        EXPECT_EQ(contextReferences(rawContext()), before + 1);
    }
    EXPECT_EQ(contextReferences(rawContext()), before);

    // An empty device list is handed on, not taken for every device.
    program::BuildForDevices(line.Get(), HostArray::New(kREALArrayObject)->ObjectHandle(), nullptr);
    // OpenCL itself refuses a build with zero devices. This shows the wrapper did not turn the
    // empty list into a build for all devices.
    EXPECT_EQ(program::fields.lastError(line.Get()), CL_INVALID_VALUE);
    // BuildStatus with a nil device answers -99 and records CL_INVALID_DEVICE instead of querying
    // OpenCL.
    EXPECT_EQ(program::BuildStatus(line.Get(), nullptr), -99);
    EXPECT_EQ(program::fields.lastError(line.Get()), CL_INVALID_DEVICE);
}

TEST_F(Programs, ABuildErrorLeavesItsLogAndTheOptions)
{
    Ref<Object> broken = newObject("CLProgramQXT");
    program::FromLine(broken.Get(), context(),
                      text("__kernel void broken(__global int* v) { v[0] = undefined_name; }").Get());
    // The build is for one device with the caller's -DMARKER=1. The log and the options are then
    // read back for that same device.
    program::BuildForDevice(broken.Get(), device(), text("-DMARKER=1").Get());
    EXPECT_EQ(program::fields.lastError(broken.Get()), CL_BUILD_PROGRAM_FAILURE);
    EXPECT_EQ(program::BuildStatus(broken.Get(), device()), CL_BUILD_ERROR);
    const std::string log = Text(program::BuildLog(broken.Get(), device()));
    EXPECT_NE(log.find("undefined_name"), std::string::npos) << log;
    EXPECT_EQ(Text(program::BuildOptions(broken.Get(), device())), "-DMARKER=1");

    Ref<Object> k = newObject("CLKernelQXT");
    // A kernel cannot be created from a program that failed to build. The kernel's handle stays 0,
    // but its Program still returns the broken program.
    kernel::Constructor(k.Get(), broken.Get(), text("broken").Get());
    EXPECT_EQ(kernel::fields.lastError(k.Get()), CL_INVALID_PROGRAM_EXECUTABLE);
    EXPECT_EQ(kernel::fields.handle(k.Get()), 0);
    Ref<Object> held = Ref<Object>::Adopt(kernel::Program(k.Get()));
    EXPECT_EQ(held.Get(), broken.Get()) << "the program is kept all the same";
}

TEST_F(Programs, ConstructorsWithoutContextRaise)
{
    Ref<Object> made = newObject("CLProgramQXT");
    Ref<Object> noHandle = newObject("CLContextQXT");
    // Two cases are checked: a nil context, and a context object that has no OpenCL handle. Both
    // are expected to raise NilObjectException with the program's lastError at -1.
    for (REALobject context : {static_cast<REALobject>(nullptr), noHandle.Get()}) {
        EXPECT_THROW(program::FromLine(made.Get(), context, text(kFirst).Get()), NilObjectException);
        try {
            program::FromLines(made.Get(), context, stringArray({kFirst})->StringHandle());
        } catch (const NilObjectException& e) {
            EXPECT_EQ(e.Message(), "Context is nil.");
        }
        EXPECT_EQ(program::fields.lastError(made.Get()), -1);
    }
}

TEST_F(Programs, BinariesRoundTrip)
{
    Ref<Object> source = built(kFirst);
    // Binaries and BinarySizes each return an array that Adopt takes over. They have one entry per
    // device, so with one device there is one binary and one size.
    Ref<HostArray> binaries = Adopt(reinterpret_cast<REALobjectArray>(program::Binaries(source.Get())));
    Ref<HostArray> sizes = Adopt(reinterpret_cast<REALobjectArray>(program::BinarySizes(source.Get())));
    ASSERT_EQ(binaries->Count(), 1);
    ASSERT_EQ(sizes->Count(), 1);
    // The binary's bytes are read straight from the host string. Their length must equal the
    // reported size and must not be zero.
    const std::string_view bytes = reinterpret_cast<REALstring>(binaries->At(0))->Bytes();
    EXPECT_EQ(bytes.size(), sizes->At(0));
    EXPECT_GT(bytes.size(), 0u);

    Ref<HostArray> status = HostArray::New(kREALArrayInteger);
    Ref<Object> fromBinary = newObject("CLProgramQXT");
    // The status array starts empty. FromBinaries is expected to fill it with one status per
    // device.
    program::FromBinaries(fromBinary.Get(), context(), objectArray({device()})->ObjectHandle(),
                          binaries->StringHandle(), status->IntegerHandle());
    EXPECT_EQ(program::fields.lastError(fromBinary.Get()), CL_SUCCESS);
    ASSERT_EQ(status->Count(), 1);
    EXPECT_EQ(static_cast<cl_int>(status->At(0)), CL_SUCCESS);
    // A program made from a binary still has to be built before kernels can be created. A
    // maxKernels of 0 is then raised by the wrapper, as the cases further down show.
    program::Build(fromBinary.Get(), nullptr);
    EXPECT_EQ(kernelNames(program::CreateKernelsInProgram(fromBinary.Get(), 0)), (std::vector<std::string>{"first"}));

    // Two devices and one binary: nothing happens and nothing is reported.
    Ref<HostArray> untouched = HostArray::New(kREALArrayInteger);
    Ref<Object> mismatched = newObject("CLProgramQXT");
    // The device list counts two entries while the binary list counts one. The call does nothing:
    // lastError stays at its initial -1, the handle stays 0 and the status array stays empty.
    program::FromBinaries(mismatched.Get(), context(), objectArray({device(), device()})->ObjectHandle(),
                          binaries->StringHandle(), untouched->IntegerHandle());
    EXPECT_EQ(program::fields.lastError(mismatched.Get()), -1);
    EXPECT_EQ(program::fields.handle(mismatched.Get()), 0);
    EXPECT_EQ(untouched->Count(), 0);

    // A binary OpenCL rejects still reports its status.
    Ref<HostArray> rejected = HostArray::New(kREALArrayInteger);
    Ref<Object> garbage = newObject("CLProgramQXT");
    // An ordinary text passed as a binary is refused by OpenCL, yet one status is still written
    // for the one device.
    program::FromBinaries(garbage.Get(), context(), objectArray({device()})->ObjectHandle(),
                          stringArray({"not a binary"})->StringHandle(), rejected->IntegerHandle());
    EXPECT_NE(program::fields.lastError(garbage.Get()), CL_SUCCESS);
    EXPECT_EQ(rejected->Count(), 1);
}

TEST_F(Programs, AllKernelsAndKernelsByName)
{
    struct Case {
        int kernels;
        Integer maxKernels;
        cl_int error;
        std::size_t made;
    };
    // The expected results show the rule: a maxKernels below ten is taken as ten, so 3 or -4 still
    // return all 5 kernels. Eleven kernels with ten slots fail with CL_INVALID_VALUE and return
    // none. A huge maxKernels gives only as many kernels as exist.
    const Case cases[] = {
        {5, 3, CL_SUCCESS, 5},                                   // raised to ten slots
        {5, -4, CL_SUCCESS, 5},   {11, 10, CL_INVALID_VALUE, 0}, // more kernels than slots
        {11, 11, CL_SUCCESS, 11}, {2, 200000000, CL_SUCCESS, 2}, // no more slots than kernels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kernels) + " kernels, maxKernels " + std::to_string(c.maxKernels));
        Ref<Object> made = built(manyKernels(c.kernels));
        const std::vector<Ref<Object>> kernels = Elements(program::CreateKernelsInProgram(made.Get(), c.maxKernels));
        EXPECT_EQ(program::fields.lastError(made.Get()), c.error);
        EXPECT_EQ(kernels.size(), c.made);
        for (const Ref<Object>& k : kernels) {
            // Kernels made in bulk have no program object attached and hold one OpenCL reference
            // each.
            EXPECT_EQ(kernel::Program(k.Get()), nullptr);
            EXPECT_EQ(kernel::ReferenceCount(k.Get()), 1u);
        }
    }

    Ref<Object> made = built(manyKernels(3));
    // The program object's own reference count is taken as a baseline, to show that a kernel made
    // by name holds the program and gives it back when it goes.
    const intptr_t programReferences = made->RefCount();
    {
        Ref<Object> byName = newObject("CLKernelQXT");
        kernel::Constructor(byName.Get(), made.Get(), text("k2").Get());
        EXPECT_EQ(kernel::fields.lastError(byName.Get()), CL_SUCCESS);
        EXPECT_EQ(Text(kernel::FunctionName(byName.Get())), "k2");
        EXPECT_EQ(kernel::NumberOfArguments(byName.Get()), 1u);
        EXPECT_EQ(made->RefCount(), programReferences + 1) << "the kernel holds its program";
        Ref<Object> unknown = newObject("CLKernelQXT");
        kernel::Constructor(unknown.Get(), made.Get(), text("k9").Get());
        EXPECT_EQ(kernel::fields.lastError(unknown.Get()), CL_INVALID_KERNEL_NAME);
    }
    EXPECT_EQ(made->RefCount(), programReferences);

    Ref<Object> k = newObject("CLKernelQXT");
    try {
        // A nil program raises with this exact message. ADD_FAILURE marks the case where nothing
        // was thrown.
        kernel::Constructor(k.Get(), nullptr, text("k0").Get());
        ADD_FAILURE();
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message(), "Program is nil.");
    }
    Ref<Object> noHandle = newObject("CLProgramQXT");
    EXPECT_THROW(kernel::Constructor(k.Get(), noHandle.Get(), text("k0").Get()), NilObjectException);
    // A program without a handle raises too. The kernel still keeps that program, which Program
    // returns.
    EXPECT_EQ(Ref<Object>::Adopt(kernel::Program(k.Get())).Get(), noHandle.Get()) << "kept and locked";
}

TEST_F(Programs, ArgumentsOfEveryTypeReachTheKernel)
{
    cl_uint doubles = 0;
    // PoCL devices without fp64 report a preferred double width of 0, and the kernel below needs
    // doubles, so the test is skipped on them.
    clGetDeviceInfo(rawDevice(), CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE, sizeof doubles, &doubles, nullptr);
    if (doubles == 0) GTEST_SKIP() << "the device has no double precision";
    // With the argument information OpenCL tells a buffer from an 8-byte value.
    Ref<Object> made = built(R"(
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
__kernel void store(__global long* out, int i, long l, float f, double d)
{
    out[0] = i;
    out[1] = l;
    ((__global float*)(out + 2))[0] = f;
    ((__global double*)(out + 3))[0] = d;
})",
                             "-cl-kernel-arg-info");
    Ref<Object> k = newObject("CLKernelQXT");
    kernel::Constructor(k.Get(), made.Get(), text("store").Get());
    // Four 8-byte slots: the int and the long are stored as longs, while the float and the double
    // are written over slots 2 and 3 through casts.
    Ref<Object> out = newBuffer(context(), 4 * sizeof(cl_long));
    kernel::SetArgMem(k.Get(), 0, out.Get());
    kernel::SetArgInt32(k.Get(), 1, -123456);
    kernel::SetArgInt64(k.Get(), 2, -0x123456789ALL);
    kernel::SetArgFloat(k.Get(), 3, 1.5f);
    kernel::SetArgDouble(k.Get(), 4, -2.25e100);
    EXPECT_EQ(kernel::fields.lastError(k.Get()), CL_SUCCESS);
    queue::TaskShort(queue(), k.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);

    Ref<MemoryBlock> back = MemoryBlock::New(4 * sizeof(cl_long));
    queue::ReadBufferShort(queue(), out.Get(), 0, 4 * sizeof(cl_long), back.Get());
    // values points into back's memory. The later ReadBufferShort into the same block refreshes
    // what values shows.
    const auto* values = static_cast<const cl_long*>(back->Ptr());
    EXPECT_EQ(values[0], -123456);
    EXPECT_EQ(values[1], -0x123456789ALL);
    float f = 0;
    double d = 0;
    // The float and the double are copied out with memcpy rather than read through a cast of the
    // long slots.
    std::memcpy(&f, values + 2, sizeof f);
    std::memcpy(&d, values + 3, sizeof d);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25e100);

    struct Error {
        const char* name;
        std::function<void()> call;
        cl_int error;
    };
    // Each call is refused and reported through the global LastError. A kernel without a handle
    // gives CL_INVALID_KERNEL, a wrong size gives CL_INVALID_ARG_SIZE, and a value where a buffer
    // is expected (or the reverse) gives CL_INVALID_ARG_VALUE.
    const Error errors[] = {
        {"index beyond the arguments", [&] { kernel::SetArgInt32(k.Get(), 9, 1); }, CL_INVALID_ARG_INDEX},
        {"an int for a long", [&] { kernel::SetArgInt32(k.Get(), 2, 1); }, CL_INVALID_ARG_SIZE},
        {"a long for an int", [&] { kernel::SetArgInt64(k.Get(), 1, 1); }, CL_INVALID_ARG_SIZE},
        {"a long for a buffer", [&] { kernel::SetArgInt64(k.Get(), 0, 0x1234); }, CL_INVALID_ARG_VALUE},
        {"a double for a buffer", [&] { kernel::SetArgDouble(k.Get(), 0, 1.0); }, CL_INVALID_ARG_VALUE},
        {"a buffer for a long", [&] { kernel::SetArgMem(k.Get(), 2, out.Get()); }, CL_INVALID_ARG_VALUE},
        {"a kernel without handle", [&] { kernel::SetArgInt32(newObject("CLKernelQXT").Get(), 1, 1); },
         CL_INVALID_KERNEL},
    };
    for (const Error& e : errors) {
        SCOPED_TRACE(e.name);
        e.call();
        EXPECT_EQ(LastError(), e.error);
    }
    // The kernel runs again after all the refused calls. Slot 1 still holds the long from the
    // first setting, which shows no refused call replaced an argument.
    queue::TaskShort(queue(), k.Get());
    queue::ReadBufferShort(queue(), out.Get(), 0, 4 * sizeof(cl_long), back.Get());
    EXPECT_EQ(values[1], -0x123456789ALL) << "refused values leave the arguments as they were";

    // One reference belongs to the buffer's own creation and one to the kernel, which holds its
    // memory argument.
    EXPECT_EQ(mem::ReferenceCount(out.Get()), 2u) << "the kernel holds its memory argument";
    // Constructing the same kernel object again drops the hold on the old arguments, so the buffer
    // returns to one reference.
    kernel::Constructor(k.Get(), made.Get(), text("store").Get());
    EXPECT_EQ(mem::ReferenceCount(out.Get()), 1u) << "a kernel made again holds none of the old arguments";
}

// Built with the caller's empty options: the wrapper's build still lets OpenCL tell each
// argument's kind, and a value of another kind never reaches it (PoCL follows a number set to a
// pointer, image or sampler argument, and a buffer or sampler set to an image argument).
TEST_F(Programs, ValuesOfTheWrongKindAreRefusedForEveryProgramBuiltFromSource)
{
    // The empty options given by built() still let the wrapper tell a pointer, an image and a
    // sampler apart. This holds even when image2d_t and sampler_t are hidden behind typedefs, and
    // when comments in the source mention sampler_t.
    Ref<Object> made = built(R"(
__kernel void look(__global float4* out, __constant int* factor, read_only image2d_t picture, sampler_t how,
                   int scale)
{
    out[0] = read_imagef(picture, how, (int2)(1, 0)) * (float)(factor[0] * scale);
}
typedef image2d_t picture_t;
__kernel void named(__global float4* out, picture_t picture)
{
    out[0] = read_imagef(picture, CLK_NORMALIZED_COORDS_FALSE | CLK_ADDRESS_CLAMP | CLK_FILTER_NEAREST, (int2)(0, 0));
}
// Set only: PoCL crashes running a kernel with a sampler under a typedef.
typedef sampler_t how_t;
typedef const how_t fixed_how_t; // typedef sampler_t long_t;
/* typedef sampler_t */ typedef long long_t;
__kernel void typed(__global float4* out, picture_t picture, fixed_how_t how, long_t scale)
{
    out[0] = read_imagef(picture, how, (int2)(1, 0)) * (float)scale;
}
)");
    Ref<Object> look = newObject("CLKernelQXT");
    kernel::Constructor(look.Get(), made.Get(), text("look").Get());
    Ref<Object> named = newObject("CLKernelQXT");
    kernel::Constructor(named.Get(), made.Get(), text("named").Get());
    ASSERT_EQ(kernel::fields.lastError(named.Get()), CL_SUCCESS);
    Ref<Object> typed = newObject("CLKernelQXT");
    kernel::Constructor(typed.Get(), made.Get(), text("typed").Get());
    ASSERT_EQ(kernel::fields.lastError(typed.Get()), CL_SUCCESS);

    Ref<Object> out = newBuffer(context(), sizeof(cl_float4));
    Ref<Object> picture = newImage(context(), 2, 1);
    // A 2×2×2 3-D image, used to show that an image of the wrong dimension is refused for an
    // image2d_t argument.
    Ref<Object> deep = newObject("CLMemQXT");
    mem::Image3D(deep.Get(), context(), CL_MEM_READ_WRITE, newFormat(CL_RGBA, CL_UNORM_INT8).Get(), 2, 2, 2, 0, 0,
                 nullptr);
    ASSERT_EQ(mem::fields.lastError(deep.Get()), CL_SUCCESS);
    Ref<Object> how = newObject("CLSamplerQXT");
    sampler::Constructor(how.Get(), context(), false, CL_ADDRESS_CLAMP, CL_FILTER_NEAREST);
    // Samplers are passed to kernels as their raw handle through SetArgInt64, so that handle is
    // kept as an Integer.
    const Integer sampler = sampler::fields.handle(how.Get());
    Integer givenBack = 0;
    {
        Ref<Object> gone = newObject("CLSamplerQXT");
        sampler::Constructor(gone.Get(), context(), false, CL_ADDRESS_CLAMP, CL_FILTER_NEAREST);
        // The sampler object is destroyed when this block ends, so givenBack names a sampler that
        // no longer exists and must be refused.
        givenBack = sampler::fields.handle(gone.Get());
    }

    // Every entry passes a value of the wrong kind for the argument at that index. Each one must
    // end with CL_INVALID_ARG_VALUE.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"a long for a __global pointer", [&] { kernel::SetArgInt64(look.Get(), 0, 0x1000); }},
        {"a double for a __constant pointer", [&] { kernel::SetArgDouble(look.Get(), 1, 1.0); }},
        {"an int for a __global pointer", [&] { kernel::SetArgInt32(look.Get(), 0, 1); }},
        {"a buffer for an image", [&] { kernel::SetArgMem(look.Get(), 2, out.Get()); }},
        {"a 3-D image for a 2-D one", [&] { kernel::SetArgMem(look.Get(), 2, deep.Get()); }},
        {"no image", [&] { kernel::SetArgMem(look.Get(), 2, nullptr); }},
        {"a sampler for an image", [&] { kernel::SetArgInt64(look.Get(), 2, sampler); }},
        {"a long for a sampler", [&] { kernel::SetArgInt64(look.Get(), 3, 0x1234); }},
        {"a double for a sampler", [&] { kernel::SetArgDouble(look.Get(), 3, 1.0); }},
        {"a buffer for a sampler", [&] { kernel::SetArgMem(look.Get(), 3, out.Get()); }},
        {"an image for a sampler", [&] { kernel::SetArgMem(look.Get(), 3, picture.Get()); }},
        {"a sampler given back", [&] { kernel::SetArgInt64(look.Get(), 3, givenBack); }},
        {"a buffer for an int", [&] { kernel::SetArgMem(look.Get(), 4, out.Get()); }},
        {"a buffer for an image under a typedef", [&] { kernel::SetArgMem(named.Get(), 1, out.Get()); }},
        {"a long for a sampler under typedefs", [&] { kernel::SetArgInt64(typed.Get(), 2, 0x1234); }},
        {"a double for a sampler under typedefs", [&] { kernel::SetArgDouble(typed.Get(), 2, 1.0); }},
    };
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(LastError(), CL_INVALID_ARG_VALUE);
    }

    // The right kinds, and the kernels run with them.
    const std::vector<unsigned char> pixels = {10, 20, 30, 40, 51, 102, 153, 204};
    queue::WriteImageShort(queue(), picture.Get(), 0, 0, 0, 2, 1, 1, 0, 0, blockOf(pixels).Get());
    cl_int three = 3;
    // The buffer holds one int, built from the bytes 3, 0, 0, 0, which is the factor that look
    // reads at index 0.
    Ref<Object> factor =
        newBuffer(context(), sizeof three, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, blockOf({3, 0, 0, 0}).Get());
    const std::pair<const char*, std::function<void()>> taken[] = {
        {"a buffer", [&] { kernel::SetArgMem(look.Get(), 0, out.Get()); }},
        {"a constant buffer", [&] { kernel::SetArgMem(look.Get(), 1, factor.Get()); }},
        {"a 2-D image", [&] { kernel::SetArgMem(look.Get(), 2, picture.Get()); }},
        {"a sampler's handle", [&] { kernel::SetArgInt64(look.Get(), 3, sampler); }},
        {"an int", [&] { kernel::SetArgInt32(look.Get(), 4, 2); }},
        {"an image under a typedef", [&] { kernel::SetArgMem(named.Get(), 1, picture.Get()); }},
        {"a buffer beside typedefs", [&] { kernel::SetArgMem(typed.Get(), 0, out.Get()); }},
        {"an image beside typedefs", [&] { kernel::SetArgMem(typed.Get(), 1, picture.Get()); }},
        {"a sampler's handle under typedefs", [&] { kernel::SetArgInt64(typed.Get(), 2, sampler); }},
        {"a long under a typedef", [&] { kernel::SetArgInt64(typed.Get(), 3, 2); }},
    };
    // Every argument of the right kind is accepted, including those whose types are typedefs.
    for (const auto& [name, call] : taken) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(LastError(), CL_SUCCESS);
    }
    queue::TaskShort(queue(), look.Get());
    EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
    Ref<MemoryBlock> back = MemoryBlock::New(sizeof(cl_float4));
    queue::ReadBufferShort(queue(), out.Get(), 0, sizeof(cl_float4), back.Get());
    const auto* channels = static_cast<const float*>(back->Ptr());
    // The sampler reads pixel (1,0) with non-normalised coordinates and nearest filtering. For
    // example, 0.2 × factor 3 × scale 2 gives 1.2 in the first channel.
    EXPECT_THAT(
        std::vector<float>(channels, channels + 4),
        ::testing::Pointwise(::testing::FloatNear(1e-5f), std::vector<float>{6 * 0.2f, 6 * 0.4f, 6 * 0.6f, 6 * 0.8f}))
        << "the second pixel through the sampler, times 3 from the constant buffer, times 2";
}

// What OpenCL answers for a program built with options.
std::string rawBuildOptions(cl_context context, cl_device_id device, const char* options)
{
    // A program built directly through OpenCL with the given options, without the wrapper, gives
    // the options string that the wrapper's BuildOptions must match.
    const char* source = "__kernel void k(__global int* v) { v[0] = 1; }";
    cl_int error = CL_SUCCESS;
    cl_program program = clCreateProgramWithSource(context, 1, &source, nullptr, &error);
    EXPECT_EQ(clBuildProgram(program, 1, &device, options, nullptr, nullptr), CL_SUCCESS);
    // The array starts zeroed and the query is given one byte less than its size, so answer always
    // ends in a NUL when it is converted to std::string.
    char answer[256] = {};
    clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_OPTIONS, sizeof answer - 1, answer, nullptr);
    clReleaseProgram(program);
    return answer;
}

// The option that tells the argument kinds is the wrapper's: BuildOptions answers what OpenCL
// answers for the caller's own options, for every form of the build.
TEST_F(Programs, TheArgumentKindsAreKnownAfterEveryBuildAndTheOptionsAreTheCallers)
{
    Ref<HostArray> devices = objectArray({device()});
    // The same check runs through the three build paths: Build for all devices, BuildForDevice and
    // BuildForDevices with a one-entry list.
    const std::pair<const char*, std::function<void(REALobject, REALstring)>> forms[] = {
        {"for all devices", [](REALobject p, REALstring o) { program::Build(p, o); }},
        {"for one device", [&](REALobject p, REALstring o) { program::BuildForDevice(p, device(), o); }},
        {"for a list", [&](REALobject p, REALstring o) { program::BuildForDevices(p, devices->ObjectHandle(), o); }},
    };
    for (const auto& [form, buildWith] : forms) {
        for (const char* options :
             {"", "-DX=1", "-cl-kernel-arg-info", "-DX=1 -cl-kernel-arg-info -w", " -DY=2\t-w  "}) {
            SCOPED_TRACE(std::string(form) + ", options \"" + options + "\"");
            Ref<Object> made = newObject("CLProgramQXT");
            program::FromLine(made.Get(), context(), text("__kernel void k(__global int* v) { v[0] = 1; }").Get());
            buildWith(made.Get(), text(options).Get());
            ASSERT_EQ(program::fields.lastError(made.Get()), CL_SUCCESS);
            EXPECT_EQ(Text(program::BuildOptions(made.Get(), device())),
                      rawBuildOptions(rawContext(), rawDevice(), options));
            Ref<Object> k = newObject("CLKernelQXT");
            kernel::Constructor(k.Get(), made.Get(), text("k").Get());
            cl_uint address = 0;
            // The argument's address qualifier can only be queried when the program was built with
            // argument info. Getting global back for argument 0 shows the info was present even
            // when the caller's options left it out.
            EXPECT_EQ(clGetKernelArgInfo(handleOf<cl_kernel>(k.Get(), kernel::fields), 0, kArgAddressQualifier,
                                         sizeof address, &address, nullptr),
                      CL_SUCCESS);
            EXPECT_EQ(address, kArgAddressGlobal);
        }
    }

    // Options OpenCL refuses are the caller's in the log.
    Ref<Object> refused = newObject("CLProgramQXT");
    program::FromLine(refused.Get(), context(), text("__kernel void k(__global int* v) { v[0] = 1; }").Get());
    // The unknown option fails the build with CL_INVALID_BUILD_OPTIONS. The log must name the
    // caller's option and must not show the option the wrapper adds.
    program::BuildForDevice(refused.Get(), device(), text("-bogus").Get());
    EXPECT_EQ(program::fields.lastError(refused.Get()), CL_INVALID_BUILD_OPTIONS);
    const std::string log = Text(program::BuildLog(refused.Get(), device()));
    EXPECT_NE(log.find("-bogus"), std::string::npos) << log;
    EXPECT_EQ(log.find("-cl-kernel-arg-info"), std::string::npos) << log;
}

TEST_F(Programs, WorkGroupQueries)
{
    Ref<Object> made = built(R"(
__kernel __attribute__((reqd_work_group_size(2, 3, 4))) void fixed(__global int* v) { v[0] = 1; }
__kernel void loose(__global int* v, __local int* scratch) { scratch[0] = 1; v[0] = scratch[0]; })");
    Ref<Object> fixed = newObject("CLKernelQXT");
    kernel::Constructor(fixed.Get(), made.Get(), text("fixed").Get());
    Ref<Object> loose = newObject("CLKernelQXT");
    kernel::Constructor(loose.Get(), made.Get(), text("loose").Get());
    // The raw kernel handle lets the wrapper's answers be checked against clGetKernelWorkGroupInfo
    // for the same kernel and device.
    const auto raw = handleOf<cl_kernel>(loose.Get(), kernel::fields);

    std::size_t rawSize = 0;
    clGetKernelWorkGroupInfo(raw, rawDevice(), CL_KERNEL_WORK_GROUP_SIZE, sizeof rawSize, &rawSize, nullptr);
    EXPECT_EQ(kernel::WorkGroupSize(loose.Get(), device()), static_cast<std::int64_t>(rawSize));
    cl_ulong rawLocal = 0;
    clGetKernelWorkGroupInfo(raw, rawDevice(), CL_KERNEL_LOCAL_MEM_SIZE, sizeof rawLocal, &rawLocal, nullptr);
    EXPECT_EQ(kernel::LocalMemorySize(loose.Get(), device()), rawLocal);

    struct Case {
        REALobject kernel;
        std::int64_t x, y, z;
    };
    // For fixed the compiled size is 2, 3, 4. For loose, which declares none, it is 0, 0, 0. The
    // outputs start at -1 so that the zeros are known to have been written.
    for (const Case& c : {Case{fixed.Get(), 2, 3, 4}, Case{loose.Get(), 0, 0, 0}}) {
        std::int64_t x = -1, y = -1, z = -1;
        kernel::CompileWorkGroupSize(c.kernel, device(), &x, &y, &z);
        EXPECT_EQ(kernel::fields.lastError(c.kernel), CL_SUCCESS);
        EXPECT_EQ(std::vector<std::int64_t>({x, y, z}), std::vector<std::int64_t>({c.x, c.y, c.z}));
    }
    std::int64_t x = -1, y = -1, z = -1;
    // A kernel without a handle writes zeros to all three outputs and reports CL_INVALID_KERNEL
    // through the global LastError.
    kernel::CompileWorkGroupSize(newObject("CLKernelQXT").Get(), device(), &x, &y, &z);
    EXPECT_EQ(std::vector<std::int64_t>({x, y, z}), std::vector<std::int64_t>({0, 0, 0}));
    EXPECT_EQ(LastError(), CL_INVALID_KERNEL);
}

TEST_F(Programs, DevicesWithoutHandleAreRefusedBeforeTheBuild)
{
    Ref<Object> made = newObject("CLProgramQXT");
    program::FromLine(made.Get(), context(), text(kFirst).Get());
    Ref<Object> noHandle = newObject("CLDeviceQXT");
    // Each build names a device that is nil or has no handle, either alone or inside a list. Each
    // must be refused with CL_INVALID_DEVICE before anything reaches OpenCL.
    const std::vector<std::pair<const char*, std::function<void()>>> builds = {
        {"nil device", [&] { program::BuildForDevice(made.Get(), nullptr, nullptr); }},
        {"device without handle", [&] { program::BuildForDevice(made.Get(), noHandle.Get(), nullptr); }},
        {"list with a device without handle",
         [&] {
             program::BuildForDevices(made.Get(), objectArray({device(), noHandle.Get()})->ObjectHandle(), nullptr);
         }},
        {"list with nil",
         [&] { program::BuildForDevices(made.Get(), objectArray({nullptr})->ObjectHandle(), nullptr); }},
    };
    for (const auto& [name, build] : builds) {
        SCOPED_TRACE(name);
        build();
        EXPECT_EQ(program::fields.lastError(made.Get()), CL_INVALID_DEVICE);
        EXPECT_EQ(LastError(), CL_INVALID_DEVICE);
        // CL_BUILD_NONE shows that no build was attempted with the valid device either, even for
        // the list that also holds it.
        EXPECT_EQ(program::BuildStatus(made.Get(), device()), CL_BUILD_NONE) << "nothing was built";
    }
}

// Texts that C would read only up to a NUL name another kernel or other options; options that
// end wanting a value make PoCL read past their end, with or without the wrapper's own option.
TEST_F(Programs, KernelNamesWithANulAndOptionsOpenCLCannotReadAreRefused)
{
    Ref<Object> made = built(R"(__kernel void store(__global int* v) { v[0] = 1; })");
    Ref<Object> k = newObject("CLKernelQXT");
    // The 10-byte name holds a NUL after "store". Read only up to that NUL it would name the real
    // kernel, so the whole name must be refused and the handle left at 0.
    kernel::Constructor(k.Get(), made.Get(), text(std::string("store\0junk", 10)).Get());
    EXPECT_EQ(kernel::fields.lastError(k.Get()), CL_INVALID_KERNEL_NAME);
    EXPECT_EQ(LastError(), CL_INVALID_KERNEL_NAME);
    EXPECT_EQ(kernel::fields.handle(k.Get()), 0);

    // Each entry either holds a NUL (12 bytes in all) or ends with -I or -D that has no value
    // after it. Each is refused with CL_INVALID_BUILD_OPTIONS, whether or not the argument-info
    // option is also present.
    const std::string refused[] = {
        std::string("-DX=1\0-bogus", 12),
        "-I",
        "-D ",
        "-w -I",
        "-cl-kernel-arg-info -I",
        "-cl-kernel-arg-info -DX=1 -D",
        "-cl-kernel-arg-info -I -I -D\t",
    };
    for (const std::string& options : refused) {
        SCOPED_TRACE("options \"" + options + "\"");
        program::BuildForDevice(made.Get(), device(), text(options).Get());
        EXPECT_EQ(program::fields.lastError(made.Get()), CL_INVALID_BUILD_OPTIONS);
        EXPECT_EQ(LastError(), CL_INVALID_BUILD_OPTIONS);
        // The program was first built by built() with nil options. A refused rebuild must leave
        // its reported options empty.
        EXPECT_EQ(Text(program::BuildOptions(made.Get(), device())), "") << "the first build's options stay";
    }
    // Here every -I or -D is followed by another word, which it takes as its value. For example,
    // in "-I -D", the -I takes "-D" as its folder. These must not be refused as options that
    // cannot be read.
    for (const char* options : {"-I -D", "-D -I -w", "-I -I -cl-kernel-arg-info"}) {
        SCOPED_TRACE(std::string("options \"") + options + "\"");
        program::BuildForDevice(made.Get(), device(), text(options).Get());
        EXPECT_NE(program::fields.lastError(made.Get()), CL_INVALID_BUILD_OPTIONS) << "each takes the next word";
    }
}

// Non-ASCII reaches the options through defines and folders, and the log through identifiers and
// the compiler's cache folder; bytes that are not UTF-8 are handed on as they are.
TEST_F(Programs, BuildOptionsAndLogsKeepTextThatIsNotAscii)
{
    // One option holds multi-byte UTF-8 text and the other holds bytes that are not valid UTF-8.
    // Both must come back from BuildOptions byte for byte.
    const std::string options[] = {"-DLABEL=Gr\xc3\xb6\xc3\x9f"
                                   "e",
                                   "-DX=\xff\xfe"};
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        Ref<Object> broken = newObject("CLProgramQXT");
        // The unknown identifier holds non-ASCII letters, so the build fails and the compiler log
        // quotes that identifier.
        program::FromLine(broken.Get(), context(),
                          text("__kernel void k(__global int* v) { v[0] = gr\xc3\xb6\xc3\x9f"
                               "e_unbekannt; }")
                              .Get());
        program::BuildForDevice(broken.Get(), device(), text(option).Get());
        EXPECT_EQ(program::fields.lastError(broken.Get()), CL_BUILD_PROGRAM_FAILURE);
        EXPECT_EQ(Text(program::BuildOptions(broken.Get(), device())), option);
        const std::string log = Text(program::BuildLog(broken.Get(), device()));
        EXPECT_NE(log.find("gr\xc3\xb6\xc3\x9f"
                           "e_unbekannt"),
                  std::string::npos)
            << log;
    }
}

// OpenCL's argument index is 32 bits: a larger one must not wrap onto another argument.
TEST_F(Programs, ArgumentIndexesOutsideThirtyTwoBitsAreRefused)
{
    // The kernel copies its long argument into out[0], which lets the test see whether argument 1
    // was replaced.
    Ref<Object> made = built("__kernel void put(__global long* out, long v) { out[0] = v; }");
    Ref<Object> k = newObject("CLKernelQXT");
    kernel::Constructor(k.Get(), made.Get(), text("put").Get());
    Ref<Object> out = newBuffer(context(), sizeof(cl_long));
    Ref<Object> other = newBuffer(context(), sizeof(cl_long));
    kernel::SetArgMem(k.Get(), 0, out.Get());
    kernel::SetArgInt64(k.Get(), 1, 7);
    ASSERT_EQ(kernel::fields.lastError(k.Get()), CL_SUCCESS);

    // An index of 2^32 cut to 32 bits would be 0, the out buffer, and 2^32 + 1 would be 1, the
    // long. -1 cut to 32 bits becomes the largest index. Each must be refused with
    // CL_INVALID_ARG_INDEX and must not reach another argument.
    constexpr Integer kWraps = Integer{1} << 32;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"memory at 2^32", [&] { kernel::SetArgMem(k.Get(), kWraps, other.Get()); }},
        {"Int64 at 2^32 + 1", [&] { kernel::SetArgInt64(k.Get(), kWraps + 1, 99); }},
        {"Int32 at 2^32 + 1", [&] { kernel::SetArgInt32(k.Get(), kWraps + 1, 99); }},
        {"Single at 2^32 + 1", [&] { kernel::SetArgFloat(k.Get(), kWraps + 1, 99.0f); }},
        {"Double at 2^32 + 1", [&] { kernel::SetArgDouble(k.Get(), kWraps + 1, 99.0); }},
        {"Int64 at -1", [&] { kernel::SetArgInt64(k.Get(), -1, 99); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        call();
        EXPECT_EQ(kernel::fields.lastError(k.Get()), CL_INVALID_ARG_INDEX);
        EXPECT_EQ(LastError(), CL_INVALID_ARG_INDEX);
    }
    // If any call above had wrapped, out would have been replaced by other or the value by 99.
    // Reading back 7 from out shows neither happened.
    queue::TaskShort(queue(), k.Get());
    Ref<MemoryBlock> back = MemoryBlock::New(sizeof(cl_long));
    queue::ReadBufferShort(queue(), out.Get(), 0, sizeof(cl_long), back.Get());
    EXPECT_EQ(*static_cast<const cl_long*>(back->Ptr()), 7) << "the kernel's own arguments are unchanged";
}

// The host program may set one kernel's arguments from several threads; each memory object the
// kernel was given is held once, and given back when the kernel goes.
TEST_F(Programs, ArgumentsSetFromSeveralThreadsAreEachHeldOnce)
{
    // Eight threads each make 300 rounds of settings on the same kernel object.
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    Ref<Object> made = built("__kernel void put(__global int* a, __global int* b, int v) { a[0] = v; b[0] = v; }");
    std::vector<Ref<Object>> buffers;
    for (int i = 0; i < kThreads; ++i) buffers.push_back(newBuffer(context(), sizeof(cl_int)));
    {
        Ref<Object> k = newObject("CLKernelQXT");
        kernel::Constructor(k.Get(), made.Get(), text("put").Get());
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round) {
                    // Rounds alternate between arguments 0 and 1, and each thread cycles through
                    // the buffers from its own start. Every buffer is therefore set over and over
                    // from several threads at once.
                    kernel::SetArgMem(k.Get(), round % 2, buffers[(t + round) % kThreads].Get());
                    kernel::SetArgInt32(k.Get(), 2, round);
                }
            });
        for (std::thread& thread : threads) thread.join();
        // After the threads are joined, the arguments are set one last time, so the run uses known
        // buffers and the value 5.
        kernel::SetArgMem(k.Get(), 0, buffers[0].Get());
        kernel::SetArgMem(k.Get(), 1, buffers[1].Get());
        kernel::SetArgInt32(k.Get(), 2, 5);
        queue::TaskShort(queue(), k.Get());
        EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
        // The queue is finished before the kernel leaves the block, so the run is complete before
        // the reference counts are checked.
        queue::Finish(queue());
    }
    // With the kernel gone, each buffer must be back to the one reference from its own creation. A
    // hold counted twice, or one never given back, would show here.
    for (const Ref<Object>& buffer : buffers) EXPECT_EQ(mem::ReferenceCount(buffer.Get()), 1u);
    Ref<MemoryBlock> back = MemoryBlock::New(sizeof(cl_int));
    queue::ReadBufferShort(queue(), buffers[1].Get(), 0, sizeof(cl_int), back.Get());
    // buffers[1] was argument b, and the kernel wrote v = 5 into b[0].
    EXPECT_EQ(*static_cast<const cl_int*>(back->Ptr()), 5);
}

} // namespace
