// Corvalin's picture members built into the test, over pictures a fake host describes (bitmap
// contexts and legacy offscreen worlds), a fake legacy framework loader and stub image transfers:
// what reaches OpenCL, what is refused before it, and that every lock is given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CLCommandQueueQXT.h"
#include "ClassMembers.h"
#include "CorvalinContents.h"
#include "FakeOpenCL.h"
#include "LegacyPixMaps.h"
#include "OpenCLQXT.h"
#include "PictureMembers.h"
#include "PluginMain.h"
#include "runtime/Exceptions.h"
#include "runtime/Resolver.h"

namespace {

using namespace members;
using picture::EnqueueReadPicture;
using picture::EnqueueWritePicture;
using picture::GetPictureImageFormat;

// ---- a picture as the fake host describes it ----

// A legacy offscreen world; its pixel map handle is the world itself.
struct FakeWorld {
    // When hasPixMap is false, GetGWorldPixMap answers null. When lockable is false, LockPixels
    // answers 0 and counts no lock, so a refused lock leaves the counts balanced.
    bool hasPixMap = true;
    bool lockable = true;
    std::int16_t depth = 32;
    // describeWorld sets this to width * 4 + 16 whatever the depth, so a 100-pixel world has 416
    // bytes per row at 16, 24 or 32 bits.
    std::int32_t rowBytes = 0;
    std::int16_t width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Counted by the fake LockPixels and UnlockPixels. balanced() compares them with each other.
    int pixelLocks = 0, pixelUnlocks = 0;
};

// Its own address serves as the REALpicture handle, so it must stay in place while the library
// holds that handle. lockDescription hands out a copy of description, whose nativeHandle points at
// context or at world inside this same object.
struct FakePicture {
    REALpictureDescription description{};
    REALbitmapContext context{};
    FakeWorld world;
    std::vector<unsigned char> pixels;
    int locks = 0, unlocks = 0, cacheClears = 0;

    REALpicture handle() { return reinterpret_cast<REALpicture>(this); }
    // True only when every description lock and every pixel lock has been given back, whichever
    // kind of picture was used.
    bool balanced() const { return locks == unlocks && world.pixelLocks == world.pixelUnlocks; }
};

FakePicture* fakeOf(REALpicture pic) { return reinterpret_cast<FakePicture*>(pic); }

// Registered as "lockPictureDescription" in SetUpTestSuite. It counts the lock and copies the
// whole description out to the caller.
void lockDescription(REALpicture pic, REALpictureDescription* description)
{
    ++fakeOf(pic)->locks;
    *description = fakeOf(pic)->description;
}

void unlockDescription(REALpicture pic) { ++fakeOf(pic)->unlocks; }

void clearCache(REALpicture pic) { ++fakeOf(pic)->cacheClears; }

// A bitmap context of width x height at bitsPerPixel, rows padded by 8 bytes.
void describeBitmap(FakePicture& picture, std::intptr_t width, std::intptr_t height, std::uint32_t bitsPerPixel = 32,
                    std::uint32_t alphaInfo = kREALBitmapSkipLastBGRx)
{
    // For 100 pixels at 32 bits this is 400 + 8 = 408, the row pitch the tests expect for bitmaps.
    // At 24 bits it is 300 + 8 = 308.
    const std::intptr_t bytesPerRow = width * bitsPerPixel / 8 + 8;
    picture.pixels.assign(static_cast<std::size_t>(bytesPerRow * height), 0);
    // The context points into picture.pixels, and the description points at the context. The
    // bitmap's memory is therefore the picture's own vector.
    picture.context = {picture.pixels.data(), width, height, bytesPerRow, bitsPerPixel, alphaInfo};
    picture.description.nativeType = kREALPictureNativeBitmapContext;
    picture.description.nativeHandle = &picture.context;
}

void describeWorld(FakePicture& picture, std::int16_t width, std::int16_t height, std::int16_t depth = 32)
{
    FakeWorld& world = picture.world;
    world.depth = depth;
    world.width = width;
    world.height = height;
    // For width 100 this gives 416, which is the pitch expected for every world depth in the
    // format table.
    world.rowBytes = width * 4 + 16;
    world.pixels.assign(static_cast<std::size_t>(world.rowBytes * height), 0);
    picture.description.nativeType = kREALPictureNativeGWorld;
    picture.description.nativeHandle = &world;
}

// ---- the legacy framework behind a fake loader ----

FakeWorld* worldOf(corvalin::PixMapHandle pixMap) { return static_cast<FakeWorld*>(pixMap); }

// Stands in for the framework function of the same name. The world itself is the pixel map handle,
// or null when hasPixMap is off.
corvalin::PixMapHandle GetGWorldPixMap(void* world)
{
    return static_cast<FakeWorld*>(world)->hasPixMap ? world : nullptr;
}
unsigned char LockPixels(corvalin::PixMapHandle pixMap)
{
    // A world that cannot be locked answers 0 before anything is counted.
    if (!worldOf(pixMap)->lockable) return 0;
    ++worldOf(pixMap)->pixelLocks;
    return 1;
}
void UnlockPixels(corvalin::PixMapHandle pixMap) { ++worldOf(pixMap)->pixelUnlocks; }
void* GetPixBaseAddr(corvalin::PixMapHandle pixMap) { return worldOf(pixMap)->pixels.data(); }
std::int32_t GetPixRowBytes(corvalin::PixMapHandle pixMap) { return worldOf(pixMap)->rowBytes; }
std::int16_t GetPixDepth(corvalin::PixMapHandle pixMap) { return worldOf(pixMap)->depth; }
// The bounds run from 0,0 to the world's height and width. This is how a transfer learns the size
// of a legacy world.
corvalin::PixRect* GetPixBounds(corvalin::PixMapHandle pixMap, corvalin::PixRect* bounds)
{
    *bounds = {0, 0, worldOf(pixMap)->height, worldOf(pixMap)->width};
    return bounds;
}

// Reset to these defaults in SetUp. available decides whether the bundle loads. loads and lookups
// count every attempt, including ones that fail, so the tests can see what is retried.
struct FakeFramework {
    bool available = true;
    std::set<std::string> hidden; // functions the framework does not answer
    int loads = 0;
    std::map<std::string, int> lookups;
};
FakeFramework gFramework;
int gBundle;

// Counts each attempt even when it is refused. It answers gBundle's address as an opaque bundle
// token, or null when the framework is unavailable.
void* loadFrameworkBundle(const char* name)
{
    EXPECT_STREQ(name, "ApplicationServices.framework");
    ++gFramework.loads;
    return gFramework.available ? &gBundle : nullptr;
}

void* functionPointerForName(void* bundle, const char* name)
{
    EXPECT_EQ(bundle, &gBundle);
    // The count is taken before the hidden check, so asking for a hidden function still shows up
    // in lookups.
    ++gFramework.lookups[name];
    if (gFramework.hidden.count(name) != 0) return nullptr;
    const std::map<std::string, void*> functions = {
        {"GetGWorldPixMap", reinterpret_cast<void*>(&GetGWorldPixMap)},
        {"LockPixels", reinterpret_cast<void*>(&LockPixels)},
        {"UnlockPixels", reinterpret_cast<void*>(&UnlockPixels)},
        {"GetPixBaseAddr", reinterpret_cast<void*>(&GetPixBaseAddr)},
        {"GetPixRowBytes", reinterpret_cast<void*>(&GetPixRowBytes)},
        {"GetPixDepth", reinterpret_cast<void*>(&GetPixDepth)},
        {"GetPixBounds", reinterpret_cast<void*>(&GetPixBounds)},
    };
    const auto found = functions.find(name);
    return found != functions.end() ? found->second : nullptr;
}

// Installed with replaceFrameworkLoader in SetUp and again before each refusal case. TearDown
// removes it with nullptr.
const corvalin::FrameworkLoader kFakeLoader{&loadFrameworkBundle, &functionPointerForName};

// ---- stub image transfers ----

struct ImageCall {
    // One transfer as the stubs received it, with the three-element origin and region arrays
    // copied into vectors.
    cl_command_queue queue;
    cl_mem image;
    cl_bool blocking;
    std::vector<std::size_t> origin, region;
    std::size_t rowPitch, slicePitch;
    const void* ptr;
};
std::vector<ImageCall> gWrites, gReads;
// Both stubs return this value. install and each test reset it to CL_SUCCESS, and a test can set a
// failure to see it become the last error.
cl_int gTransferResult = CL_SUCCESS;

// Every picture transfer must pass an empty wait list and request no event. Exactly three entries
// of origin and region are read.
ImageCall record(cl_command_queue queue, cl_mem image, cl_bool blocking, const std::size_t* origin,
                 const std::size_t* region, std::size_t rowPitch, std::size_t slicePitch, const void* ptr,
                 cl_uint waits, cl_event* event)
{
    EXPECT_EQ(waits, 0u);
    EXPECT_EQ(event, nullptr);
    return {queue, image, blocking, {origin, origin + 3}, {region, region + 3}, rowPitch, slicePitch, ptr};
}

cl_int WriteImage(cl_command_queue queue, cl_mem image, cl_bool blocking, const std::size_t* origin,
                  const std::size_t* region, std::size_t rowPitch, std::size_t slicePitch, const void* ptr,
                  cl_uint waits, const cl_event*, cl_event* event)
{
    gWrites.push_back(record(queue, image, blocking, origin, region, rowPitch, slicePitch, ptr, waits, event));
    return gTransferResult;
}

cl_int ReadImage(cl_command_queue queue, cl_mem image, cl_bool blocking, const std::size_t* origin,
                 const std::size_t* region, std::size_t rowPitch, std::size_t slicePitch, void* ptr, cl_uint waits,
                 const cl_event*, cl_event* event)
{
    gReads.push_back(record(queue, image, blocking, origin, region, rowPitch, slicePitch, ptr, waits, event));
    return gTransferResult;
}

// Fake handles that are never dereferenced. Only the stub table sees them, through the wrappers
// made in SetUp.
const auto kQueue = reinterpret_cast<cl_command_queue>(0x5100);
const auto kImage = reinterpret_cast<cl_mem>(0x5200);

class Pictures : public ::testing::Test {
protected:
    // The three picture callbacks are overridden before PluginMain receives the resolver, and the
    // entries are then bound once for the whole suite.
    static void SetUpTestSuite()
    {
        Resolver::Override("lockPictureDescription", reinterpret_cast<void*>(&lockDescription));
        Resolver::Override("unlockPictureDescription", reinterpret_cast<void*>(&unlockDescription));
        Resolver::Override("REALPictureClearCache", reinterpret_cast<void*>(&clearCache));
        PluginMain(Resolver::Function(), corvalin::Contents());
        Bind();
    }
    static void TearDownTestSuite() { Resolver::ResetOverrides(); }

    // Each test starts from a fresh stub table whose image transfers are replaced by the
    // recorders. It also gets a reset framework, the fake loader installed, and new wrappers
    // around kQueue and kImage.
    void SetUp() override
    {
        corvalin::OpenCLApi table = fake::stubs();
        table.clEnqueueWriteImage = &WriteImage;
        table.clEnqueueReadImage = &ReadImage;
        install(table);
        gFramework = {};
        corvalin::replaceFrameworkLoader(&kFakeLoader);
        queue_ = NewWrapper("CLCommandQueueQXT", queue::fields, kQueue);
        image_ = NewWrapper("CLMemQXT", mem::fields, kImage);
    }
    void TearDown() override
    {
        // Their destructors release the fake handles, which only the stubs may see.
        queue_ = {};
        image_ = {};
        corvalin::replaceFrameworkLoader(nullptr);
        fake::uninstall();
    }

    // Installing a table also empties both call logs and resets the result. A test that installs
    // its own table therefore starts clean.
    void install(const corvalin::OpenCLApi& table)
    {
        fake::install(table);
        gWrites.clear();
        gReads.clear();
        gTransferResult = CL_SUCCESS;
    }
    REALobject queueObject() { return queue_.Get(); }
    REALobject image() { return image_.Get(); }
    // The queue's and the library's last error, which every transfer keeps alike.
    std::intptr_t lastErrors()
    {
        // The check runs on every call, so each transfer's error must land on the queue and in the
        // library alike.
        EXPECT_EQ(queue::fields.lastError(queue_.Get()), LastError());
        return LastError();
    }

private:
    Ref<Object> queue_;
    Ref<Object> image_;
};

// Declaration and flags of each method in a record's table, in order.
std::vector<std::pair<std::string, REALword>> methodsOf(const REALword* record, int tableWord, int countWord)
{
    // The record word at tableWord holds the address of the MethodRecord array, and the word at
    // countWord holds its length. Each entry yields its declaration text and its flags word.
    const auto* methods = reinterpret_cast<const MethodRecord*>(record[tableWord]);
    std::vector<std::pair<std::string, REALword>> result;
    for (REALword i = 0; i < record[countWord]; ++i)
        result.emplace_back(reinterpret_cast<const char*>(methods[i].words[kMethodWordDeclaration]),
                            methods[i].words[kMethodWordFlags]);
    return result;
}

// Indexes 2 and 3 of the queue's table must be the two transfers, with flags 0, while every other
// queue method has flags 4. The module must have nine methods, ending with GetPictureImageFormat
// at flags 4.
TEST_F(Pictures, TheTransfersAreTheQueuesThirdAndFourthMethodsWithFlagsZeroAndTheFormatEndsTheModule)
{
    const auto queueMethods =
        methodsOf(corvalin::gCLCommandQueueQXTRecord.words, kClassWordMethods, kClassWordMethodCount);
    ASSERT_GE(queueMethods.size(), 4u);
    // rfind with position 0 answers 0 only when the declaration begins with the prefix.
    EXPECT_EQ(queueMethods[2].first.rfind("EnqueueWritePicture(", 0), 0u);
    EXPECT_EQ(queueMethods[3].first.rfind("EnqueueReadPicture(", 0), 0u);
    for (std::size_t i = 0; i < queueMethods.size(); ++i)
        EXPECT_EQ(queueMethods[i].second, i == 2 || i == 3 ? 0u : 4u) << queueMethods[i].first;

    const auto moduleMethods = methodsOf(corvalin::gOpenCLQXTRecord.words, kModuleWordMethods, kModuleWordMethodCount);
    ASSERT_EQ(moduleMethods.size(), 9u);
    EXPECT_EQ(moduleMethods.back(),
              (std::pair<std::string, REALword>{
                  "GetPictureImageFormat(pic as picture, byref RowPitch as integer) as CLImageFormatQXT", 4}));
}

// A skip-last bitmap maps to CL_BGRA and skip-first to CL_ARGB. A premultiplied bitmap still gets
// a format, with order 0, and its pitch. Worlds of 24 and 32 bits map to CL_RGB and CL_ARGB. A
// 16-bit world gets no format but still reports 416. Every other case gets no format and pitch 0.
TEST_F(Pictures, TheFormatTableAndRowPitch)
{
    struct Case {
        const char* name;
        void (*describe)(FakePicture&);
        bool format;
        cl_channel_order order;
        std::intptr_t rowPitch;
    };
    const Case cases[] = {
        {"bitmap, no alpha, last byte skipped", [](FakePicture& p) { describeBitmap(p, 100, 50); }, true, CL_BGRA, 408},
        {"bitmap, no alpha, first byte skipped",
         [](FakePicture& p) { describeBitmap(p, 100, 50, 32, kREALBitmapSkipFirstxRGB); }, true, CL_ARGB, 408},
        {"bitmap, premultiplied alpha: no valid order",
         [](FakePicture& p) { describeBitmap(p, 100, 50, 32, kREALBitmapPremultipliedBGRA); }, true, 0, 408},
        {"bitmap of 24 bits", [](FakePicture& p) { describeBitmap(p, 100, 50, 24); }, false, 0, 0},
        {"bitmap without context", [](FakePicture& p) { p.description.nativeType = kREALPictureNativeBitmapContext; },
         false, 0, 0},
        {"world of 24 bits", [](FakePicture& p) { describeWorld(p, 100, 50, 24); }, true, CL_RGB, 416},
        {"world of 32 bits", [](FakePicture& p) { describeWorld(p, 100, 50, 32); }, true, CL_ARGB, 416},
        {"world of 16 bits keeps its row pitch", [](FakePicture& p) { describeWorld(p, 100, 50, 16); }, false, 0, 416},
        {"world without pixel map",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             p.world.hasPixMap = false;
         },
         false, 0, 0},
        {"nothing reachable", [](FakePicture&) {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePicture picture;
        c.describe(picture);
        // Starting at -5 shows that the pitch is written in every case, including 0 when nothing
        // is reachable.
        Integer rowPitch = -5;
        // Adopt takes over the reference that GetPictureImageFormat returns.
        Ref<Object> format = Ref<Object>::Adopt(GetPictureImageFormat(picture.handle(), &rowPitch));
        EXPECT_EQ(rowPitch, c.rowPitch);
        ASSERT_EQ(format != nullptr, c.format);
        if (format) {
            EXPECT_EQ(format::ChannelOrder(format.Get()), static_cast<Integer>(c.order));
            EXPECT_EQ(format::ChannelDataType(format.Get()), CL_UNORM_INT8);
        }
        // A format query locks the description exactly once and gives it back.
        EXPECT_EQ(picture.locks, 1);
        EXPECT_TRUE(picture.balanced());
        EXPECT_EQ(picture.world.pixelLocks, 0); // a query locks no pixels
    }

    // A nil picture raises NilObjectException with the text "picture is nil". The pitch has still
    // been set to 0 by the time the exception is caught.
    Integer rowPitch = -5;
    try {
        GetPictureImageFormat(nullptr, &rowPitch);
        ADD_FAILURE() << "a nil picture must raise";
    } catch (const NilObjectException& e) {
        EXPECT_EQ(e.Message(), "picture is nil");
    }
    EXPECT_EQ(rowPitch, 0);
}

// The origin goes to OpenCL as the image origin with z 0, while the picture is handed over from
// its first pixel. Only width and height are therefore measured against the picture, and origin
// 10,20 with a 100x50 region is accepted.
TEST_F(Pictures, BothTransfersHandOpenCLThePicturesOwnMemoryAtItsRowPitch)
{
    struct Case {
        const char* name;
        void (*describe)(FakePicture&);
    };
    const Case cases[] = {
        {"bitmap context", [](FakePicture& p) { describeBitmap(p, 100, 50); }},
        {"legacy world", [](FakePicture& p) { describeWorld(p, 100, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePicture picture;
        c.describe(picture);
        const bool world = picture.description.nativeType == kREALPictureNativeGWorld;
        const void* base = world ? picture.world.pixels.data() : picture.pixels.data();
        // These are the pitches that describeBitmap (408) and describeWorld (416) produce for a
        // width of 100.
        const std::size_t rowPitch = world ? 416 : 408;

        gWrites.clear();
        gReads.clear();
        gTransferResult = CL_SUCCESS;
        EnqueueWritePicture(queueObject(), image(), 10, 20, 100, 50, picture.handle());
        EXPECT_EQ(lastErrors(), CL_SUCCESS);
        // The read's failure must come back as the last error unchanged.
        gTransferResult = CL_INVALID_IMAGE_SIZE;
        EnqueueReadPicture(queueObject(), image(), 10, 20, 100, 50, picture.handle());
        EXPECT_EQ(lastErrors(), CL_INVALID_IMAGE_SIZE);

        ASSERT_EQ(gWrites.size(), 1u);
        ASSERT_EQ(gReads.size(), 1u);
        for (const ImageCall& call : {gWrites[0], gReads[0]}) {
            EXPECT_EQ(call.queue, kQueue);
            EXPECT_EQ(call.image, kImage);
            EXPECT_EQ(call.blocking, static_cast<cl_bool>(CL_TRUE));
            EXPECT_EQ(call.origin, (std::vector<std::size_t>{10, 20, 0}));
            EXPECT_EQ(call.region, (std::vector<std::size_t>{100, 50, 1}));
            EXPECT_EQ(call.rowPitch, rowPitch);
            EXPECT_EQ(call.slicePitch, 0u);
            EXPECT_EQ(call.ptr, base);
        }
        // Each transfer locks the description once and clears the picture cache once. A world is
        // also pixel-locked once per transfer, and a bitmap never is.
        EXPECT_EQ(picture.locks, 2);
        EXPECT_TRUE(picture.balanced());
        EXPECT_EQ(picture.world.pixelLocks, world ? 2 : 0);
        EXPECT_EQ(picture.cacheClears, 2);
    }
}

// Each case runs through both transfers. Nothing reaches OpenCL, the description is locked once
// and given back, and the cache is cleared once even on refusal. Bad geometry gives
// CL_INVALID_VALUE, and a picture that cannot be used gives -1.
TEST_F(Pictures, WhatWouldReachPastThePictureOrIsNot32BitsIsRefusedBeforeOpenCL)
{
    struct Case {
        const char* name;
        void (*describe)(FakePicture&);
        Integer x, y, width, height;
        std::intptr_t lastError;
    };
    const auto bitmap = [](FakePicture& p) { describeBitmap(p, 100, 50); };
    const auto world = [](FakePicture& p) { describeWorld(p, 100, 50); };
    const Case cases[] = {
        {"region one pixel wider than the picture", bitmap, 0, 0, 101, 50, CL_INVALID_VALUE},
        {"region one row taller than the picture", bitmap, 0, 0, 100, 51, CL_INVALID_VALUE},
        {"region past a legacy world", world, 0, 0, 100, 51, CL_INVALID_VALUE},
        {"negative origin", bitmap, -1, 0, 10, 10, CL_INVALID_VALUE},
        {"negative width", bitmap, 0, 0, -10, 10, CL_INVALID_VALUE},
        {"empty region", bitmap, 0, 0, 10, 0, CL_INVALID_VALUE},
        {"rows shorter than the width claims",
         [](FakePicture& p) {
             describeBitmap(p, 100, 50);
             // 100 pixels at 4 bytes need 400 bytes, so 396-byte rows cannot hold the region.
             p.context.bytesPerRow = 396;
         },
         0, 0, 100, 50, CL_INVALID_VALUE},
        {"world whose size is unknown",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             // Without GetPixBounds the world's size is unknown, so the refusal is
             // CL_INVALID_VALUE rather than -1.
             gFramework.hidden = {"GetPixBounds"};
         },
         0, 0, 10, 10, CL_INVALID_VALUE},
        {"bitmap of 24 bits", [](FakePicture& p) { describeBitmap(p, 100, 50, 24); }, 0, 0, 10, 10, -1},
        {"world of 16 bits", [](FakePicture& p) { describeWorld(p, 100, 50, 16); }, 0, 0, 10, 10, -1},
        {"world without depth",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             gFramework.hidden = {"GetPixDepth"};
         },
         0, 0, 10, 10, -1},
        {"world without pixel map",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             p.world.hasPixMap = false;
         },
         0, 0, 10, 10, -1},
        {"world whose pixels cannot be locked",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             p.world.lockable = false;
         },
         0, 0, 10, 10, -1},
        {"world whose pixels could not be unlocked",
         [](FakePicture& p) {
             describeWorld(p, 100, 50);
             // balanced() can hold here only if no pixel lock is taken when UnlockPixels cannot be
             // found.
             gFramework.hidden = {"UnlockPixels"};
         },
         0, 0, 10, 10, -1},
        {"bitmap without context", [](FakePicture& p) { p.description.nativeType = kREALPictureNativeBitmapContext; },
         0, 0, 10, 10, -1},
        {"nothing reachable", [](FakePicture&) {}, 0, 0, 10, 10, -1},
    };
    for (const Case& c : cases) {
        for (auto* transfer : {&EnqueueWritePicture, &EnqueueReadPicture}) {
            SCOPED_TRACE(std::string(c.name) + (transfer == &EnqueueWritePicture ? ", write" : ", read"));
            // The loader and framework state are reset for each case and each transfer before
            // describe may hide functions. No run sees another run's hidden names or counts.
            corvalin::replaceFrameworkLoader(&kFakeLoader);
            gFramework = {};
            FakePicture picture;
            c.describe(picture);
            (*transfer)(queueObject(), image(), c.x, c.y, c.width, c.height, picture.handle());
            EXPECT_EQ(lastErrors(), c.lastError);
            EXPECT_TRUE(gWrites.empty());
            EXPECT_TRUE(gReads.empty());
            EXPECT_EQ(picture.locks, 1);
            EXPECT_TRUE(picture.balanced());
            // The cache is cleared even when the transfer is refused.
            EXPECT_EQ(picture.cacheClears, 1);
        }
    }
}

// A nil picture, a queue with a null handle, or a table without the write function each give -1
// without locking the picture or clearing its cache.
TEST_F(Pictures, WithoutPictureQueueOrOpenCLFunctionNothingIsLocked)
{
    FakePicture picture;
    describeBitmap(picture, 100, 50);
    Ref<Object> noQueue = NewWrapper("CLCommandQueueQXT", queue::fields, nullptr);
    EnqueueWritePicture(queueObject(), image(), 0, 0, 10, 10, nullptr);
    EXPECT_EQ(lastErrors(), -1);
    EnqueueReadPicture(noQueue.Get(), image(), 0, 0, 10, 10, picture.handle());
    // The handleless queue's own field holds the error, so that field is what is checked.
    EXPECT_EQ(queue::fields.lastError(noQueue.Get()), -1);

    corvalin::OpenCLApi table = fake::stubs();
    // Only the read transfer is set on the new table, and install also empties the logs.
    table.clEnqueueReadImage = &ReadImage;
    install(table);
    EnqueueWritePicture(queueObject(), image(), 0, 0, 10, 10, picture.handle());
    EXPECT_EQ(lastErrors(), -1);

    EXPECT_EQ(picture.locks, 0);
    EXPECT_EQ(picture.cacheClears, 0);
    EXPECT_TRUE(gReads.empty());
}

// The transfers check their image as every other queue command does: a null image never
// reaches OpenCL.
TEST_F(Pictures, AnImageWithoutHandleIsRefusedAsAnInvalidMemoryObject)
{
    FakePicture picture;
    describeBitmap(picture, 100, 50);
    Ref<Object> noImage = NewWrapper("CLMemQXT", mem::fields, nullptr);
    // A wrapper whose handle is null and a nil image are both refused with CL_INVALID_MEM_OBJECT,
    // like any other queue command.
    for (REALobject image : {noImage.Get(), static_cast<REALobject>(nullptr)}) {
        for (auto* transfer : {&EnqueueWritePicture, &EnqueueReadPicture}) {
            SCOPED_TRACE(std::string(image != nullptr ? "no handle" : "nil") +
                         (transfer == &EnqueueWritePicture ? ", write" : ", read"));
            (*transfer)(queueObject(), image, 0, 0, 10, 10, picture.handle());
            EXPECT_EQ(lastErrors(), CL_INVALID_MEM_OBJECT);
        }
    }
    EXPECT_TRUE(gWrites.empty());
    EXPECT_TRUE(gReads.empty());
    EXPECT_TRUE(picture.balanced());
}

// A framework that cannot be loaded is tried again on every call, and so is a function it lacks.
// Once everything is found, neither is loaded or asked for again.
TEST_F(Pictures, TheLegacyFrameworkIsLoadedOnceAndWhatItLacksIsAskedForAgain)
{
    FakePicture picture;
    describeWorld(picture, 100, 50);
    const auto write = [&] { EnqueueWritePicture(queueObject(), image(), 0, 0, 10, 10, picture.handle()); };

    gFramework.available = false;
    write();
    write();
    EXPECT_EQ(gFramework.loads, 2); // tried again while it cannot be loaded
    EXPECT_TRUE(gWrites.empty());

    gFramework.available = true;
    gFramework.hidden = {"GetPixDepth"};
    write();
    EXPECT_EQ(lastErrors(), -1);
    EXPECT_EQ(gFramework.loads, 3);
    // After this failed call the next write must ask for GetPixDepth once more.
    const int askedOnce = gFramework.lookups["GetPixDepth"];
    write();
    EXPECT_TRUE(gWrites.empty());
    EXPECT_GT(gFramework.lookups["GetPixDepth"], askedOnce);

    gFramework.hidden.clear();
    write();
    // This count is taken after the first successful write. The second write must not raise it.
    const int found = gFramework.lookups["GetPixDepth"];
    write();
    EXPECT_EQ(lastErrors(), CL_SUCCESS);
    EXPECT_EQ(gWrites.size(), 2u);
    EXPECT_EQ(gFramework.loads, 3);
    EXPECT_EQ(gFramework.lookups["GetPixDepth"], found);
    // LockPixels is asked for once in the whole test, even across the calls that failed on
    // GetPixDepth.
    EXPECT_EQ(gFramework.lookups["LockPixels"], 1);
    EXPECT_TRUE(picture.balanced());
}

TEST_F(Pictures, OnThisSystemTheLegacyFrameworkIsNotFound)
{
    // The system loader finds no such framework on this machine.
    EXPECT_EQ(corvalin::systemFrameworkLoader().loadFrameworkBundle("ApplicationServices.framework"), nullptr);
    // With the fake removed, a legacy world gets no format and pitch 0, and a transfer gives -1
    // without calling OpenCL.
    corvalin::replaceFrameworkLoader(nullptr);
    FakePicture picture;
    describeWorld(picture, 100, 50);
    Integer rowPitch = -5;
    EXPECT_EQ(GetPictureImageFormat(picture.handle(), &rowPitch), nullptr);
    EXPECT_EQ(rowPitch, 0);
    EnqueueWritePicture(queueObject(), image(), 0, 0, 10, 10, picture.handle());
    EXPECT_EQ(lastErrors(), -1);
    EXPECT_TRUE(gWrites.empty());
    EXPECT_TRUE(picture.balanced());
}

} // namespace
