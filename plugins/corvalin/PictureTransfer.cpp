/*
 * Moves a host picture's pixels to or from a 2-D image on one shared path, and tells the image
 * format that matches a picture. transferPicture builds a QueueCommand with an empty Order, so
 * there is no wait list and no event handed out. It checks the queue, OpenCL's function and the
 * image handle, then locks the picture, bounds-checks the rectangle against its pixels and calls
 * OpenCL blocking, straight on the picture's own memory.
 */
#include "PictureTransfer.h"

#include <optional>

#include "CLCommandQueueQXT.h"
#include "CLImageFormatQXT.h"
#include "CLMemQXT.h"
#include "Exceptions.h"
#include "HostServices.h"
#include "LockedPicture.h"
#include "OpenCLApi.h"
#include "QueueCommand.h"

namespace corvalin {
namespace {

constexpr REALword kPictureMethodFlags = 0;
constexpr std::size_t kPictureBytesPerPixel = 4;

struct Rectangle {
    std::intptr_t originX, originY, width, height;
};

// Whether OpenCL, copying the rectangle's rows of width image elements at the picture's row
// pitch, stays inside the picture's memory. An image whose element size OpenCL does not tell is
// taken to match the picture's 4 bytes a pixel.
bool fitsInPicture(const Rectangle& rect, std::size_t elementSize, const LockedPicture::Pixels& pixels)
{
    // A 0 from imageElementSizeOf falls back to 4 bytes, so the row check below still runs.
    if (elementSize == 0) elementSize = kPictureBytesPerPixel;
    if (rect.originX < 0 || rect.originY < 0 || rect.width <= 0 || rect.height <= 0 || rect.width > pixels.width ||
        rect.height > pixels.height || pixels.bytesPerRow <= 0)
        return false;
    // Only the row width in bytes is checked against the pitch: width 100 with 16-byte elements
    // needs 1600 bytes, refused for a 400-byte row; an overflowing product is refused as well.
    std::size_t rowBytes = 0;
    return !__builtin_mul_overflow(static_cast<std::size_t>(rect.width), elementSize, &rowBytes) &&
           rowBytes <= static_cast<std::size_t>(pixels.bytesPerRow);
}

// Both transfers; enqueue is clEnqueueWriteImage or clEnqueueReadImage.
template <class Enqueue>
void transferPicture(Enqueue enqueue, REALobject self, REALobject image, const Rectangle& rect, REALpicture pic)
{
    // An empty Order and no held block make event() null, so OpenCL is asked for no event.
    QueueCommand command(self, Order{});
    const cl_mem memory = kCLMemQXT.handle<cl_mem>(image);
    // A nil picture, or no queue handle or function, returns with the last errors as the
    // QueueCommand constructor left them; a nil image handle stores CL_INVALID_MEM_OBJECT.
    if (pic == nullptr || !command.ready(reinterpret_cast<const void*>(enqueue)) ||
        !command.present(memory, CL_INVALID_MEM_OBJECT))
        return;
    {
        // The lock is scoped to this block, so it is released before the cache is cleared below.
        LockedPicture locked(pic);
        const LockedPicture::Pixels pixels = locked.pixels();
        // A picture without pixel memory, or not at 32 bits, gets no OpenCL call and no error
        // code.
        if (pixels.base != nullptr && pixels.bitsPerPixel == 32) {
            if (!fitsInPicture(rect, imageElementSizeOf(memory), pixels)) {
                command.refuse(CL_INVALID_VALUE);
            } else {
                // A 2-D image takes origin z 0 and region depth 1.
                const std::size_t origin[3] = {static_cast<std::size_t>(rect.originX),
                                               static_cast<std::size_t>(rect.originY), 0};
                const std::size_t region[3] = {static_cast<std::size_t>(rect.width),
                                               static_cast<std::size_t>(rect.height), 1};
                // CL_TRUE makes the call return only after the copy, while the lock still keeps
                // the pixels in place; slice pitch 0 fits a single slice.
                command.finish(enqueue(command.queue(), memory, CL_TRUE, origin, region,
                                       static_cast<std::size_t>(pixels.bytesPerRow), 0, pixels.base,
                                       command.waitCount(), command.waitList(), command.event()));
            }
        }
    }
    // A picture read into must be drawn from its new pixels.
    REALPictureClearCache(pic);
}

void EnqueueWritePicture(REALobject self, REALobject image, std::intptr_t sourceOriginX, std::intptr_t sourceOriginY,
                         std::intptr_t regionWidth, std::intptr_t regionHeight, REALpicture pic)
{
    transferPicture(CL().clEnqueueWriteImage, self, image, {sourceOriginX, sourceOriginY, regionWidth, regionHeight},
                    pic);
}

void EnqueueReadPicture(REALobject self, REALobject image, std::intptr_t sourceOriginX, std::intptr_t sourceOriginY,
                        std::intptr_t regionWidth, std::intptr_t regionHeight, REALpicture pic)
{
    transferPicture(CL().clEnqueueReadImage, self, image, {sourceOriginX, sourceOriginY, regionWidth, regionHeight},
                    pic);
}

// Asks no OpenCL function, so the last error is left alone.
REALobject GetPictureImageFormat(REALpicture pic, std::intptr_t* rowPitch)
{
    // The byref pitch is zeroed first, so a nil picture hands back 0.
    std::intptr_t pitch = 0;
    if (rowPitch != nullptr) *rowPitch = 0;
    if (pic == nullptr) {
        RaiseException("NilObjectException", "picture is nil");
        return nullptr;
    }
    std::optional<cl_image_format> format;
    {
        LockedPicture locked(pic);
        format = locked.imageFormat(pitch);
    }
    if (rowPitch != nullptr) *rowPitch = pitch;
    // Nil when the picture has no matching format; otherwise a new CLImageFormatQXT.
    return format ? newImageFormat(*format) : nullptr;
}

} // namespace

MethodRecord enqueueWritePictureMethod()
{
    return MakeMethod(
        &EnqueueWritePicture,
        "EnqueueWritePicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, RegionWidth as "
        "integer, RegionHeight as integer, pic as picture)",
        kPictureMethodFlags);
}

MethodRecord enqueueReadPictureMethod()
{
    return MakeMethod(
        &EnqueueReadPicture,
        "EnqueueReadPicture(image as CLMemQXT, sourceOriginX as integer, sourceOriginY as integer, RegionWidth as "
        "integer, RegionHeight as integer, pic as picture)",
        kPictureMethodFlags);
}

MethodRecord getPictureImageFormatMethod()
{
    return MakeMethod(&GetPictureImageFormat,
                      "GetPictureImageFormat(pic as picture, byref RowPitch as integer) as CLImageFormatQXT");
}

} // namespace corvalin
