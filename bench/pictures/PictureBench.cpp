// A 512 x 512 picture written into a BGRA image and read back, through EnqueueWritePicture and
// EnqueueReadPicture in the real host against the same raw transfers on the picture's own
// pixels. Goal: the wrapper within 1.05x (it copies nothing itself).
#include <CL/cl.h>
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "runtime/ClassRegistry.h"
#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"
#include "ui/PictureObject.h"
#include "ui/PictureServices.h"

namespace {

using Integer = std::intptr_t;
using Transfer = void(REALobject, REALobject, Integer, Integer, Integer, Integer, REALpicture);

// Arguments: the queue, the image, the origin's x and y, the region's width and height, then the
// picture.
PluginEntry<Transfer> WritePicture{
    "CLCommandQueueQXT.EnqueueWritePicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, "
    "RegionWidth as integer, RegionHeight as integer, pic as picture)"};
PluginEntry<Transfer> ReadPicture{
    "CLCommandQueueQXT.EnqueueReadPicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, "
    "RegionWidth as integer, RegionHeight as integer, pic as picture)"};
// Handle setters hand raw objects made here to fresh wrappers in place of their constructors.
PluginEntry<void(REALobject, Integer)> SetQueueHandle{"CLCommandQueueQXT.Handle.Set"};
PluginEntry<void(REALobject, Integer)> SetMemHandle{"CLMemQXT.Handle.Set"};

// 512 x 512 pixels at 4 bytes each: 1,048,576 bytes per transfer each way.
constexpr std::size_t kSide = 512;

// Raw OpenCL objects, wrapped for Corvalin (each wrapper holds a reference of its own).
struct Setup {
    cl_command_queue queue = nullptr;
    cl_mem image = nullptr;
    Ref<Object> queueObject, imageObject, picture;

    Setup()
    {
        PictureServices::Install();
        // A failed load or a nonzero result from EntryTable::Fill aborts before any entry is
        // called.
        if (!PluginHost::LoadLibrary(ZELVANTO_CORVALIN).Loaded() || EntryTable::Fill() != 0) std::abort();
        cl_platform_id platform = nullptr;
        cl_device_id device = nullptr;
        cl_int error = CL_SUCCESS;
        clGetPlatformIDs(1, &platform, nullptr);
        clGetDeviceIDs(platform, CL_DEVICE_TYPE_ALL, 1, &device, nullptr);
        cl_context context = clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error);
        queue = clCreateCommandQueue(context, device, 0, &error);
        const cl_image_format format{CL_BGRA, CL_UNORM_INT8};
        // CL_BGRA with CL_UNORM_INT8 gives 4 bytes a pixel, the same size as a Format_RGB32 pixel;
        // with no host pointer the row pitch must be 0.
        image = clCreateImage2D(context, CL_MEM_READ_WRITE, &format, kSide, kSide, 0, nullptr, &error);
        if (queue == nullptr || image == nullptr) std::abort();
        auto& classes = ClassRegistry::Instance();
        // Retained before wrapping, so the raw member and the wrapper each hold a reference.
        clRetainCommandQueue(queue);
        queueObject = classes.New("CLCommandQueueQXT");
        SetQueueHandle(queueObject.Get(), reinterpret_cast<Integer>(queue));
        clRetainMemObject(image);
        imageObject = classes.New("CLMemQXT");
        SetMemHandle(imageObject.Get(), reinterpret_cast<Integer>(image));
        QImage pixels(kSide, kSide, QImage::Format_RGB32);
        pixels.fill(0x00336699);
        picture = Ref<Object>::Adopt(reinterpret_cast<Object*>(PictureObject::FromImage(pixels)));
    }

    REALpicture pic() const { return reinterpret_cast<REALpicture>(picture.Get()); }
    // The const_cast gives the raw benchmark writable access to the very QImage the wrapper
    // transfers, so both sides move the same pixels.
    QImage& pixels() const { return const_cast<QImage&>(PictureObject::ToPicture(pic())->Image()); }
};

Setup& setup()
{
    static Setup* s = new Setup; // kept to the end: OpenCL may go before static objects do
    return *s;
}

void BM_PictureWriteRead_Raw(benchmark::State& state)
{
    Setup& s = setup();
    // Taken once outside the loop; the loop only reads its pitch and bits.
    QImage& pixels = s.pixels();
    const std::size_t origin[3] = {0, 0, 0};
    const std::size_t region[3] = {kSide, kSide, 1};
    for (auto _ : state) {
        // Row pitch from the image: 512 pixels x 4 bytes = 2048 for Format_RGB32.
        const std::size_t pitch = static_cast<std::size_t>(pixels.bytesPerLine());
        // Both blocking, writing the pixels into the image and reading them back over the same
        // bits.
        clEnqueueWriteImage(s.queue, s.image, CL_TRUE, origin, region, pitch, 0, pixels.bits(), 0, nullptr, nullptr);
        clEnqueueReadImage(s.queue, s.image, CL_TRUE, origin, region, pitch, 0, pixels.bits(), 0, nullptr, nullptr);
    }
}

void BM_PictureWriteRead_Wrapper(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        // Origin 0, 0 and a 512 by 512 region: the whole image, matching the raw loop's origin and
        // region.
        WritePicture(s.queueObject.Get(), s.imageObject.Get(), 0, 0, kSide, kSide, s.pic());
        ReadPicture(s.queueObject.Get(), s.imageObject.Get(), 0, 0, kSide, kSide, s.pic());
    }
}

// Raw first, then the wrapper; Setup is built by whichever runs first.
BENCHMARK(BM_PictureWriteRead_Raw);
BENCHMARK(BM_PictureWriteRead_Wrapper);

} // namespace

BENCHMARK_MAIN();
