/*
 * Reads a locked host picture's pixels and the OpenCL format that matches them, whether the host
 * gives a bitmap context or a legacy offscreen world. The constructor locks the description and
 * the destructor releases in reverse order; pixels() may also lock legacy pixels, which it records
 * in lockedPixMap_. Legacy calls go through callOr, so a function the loader did not find yields a
 * fallback value instead of a call.
 */
#include "LockedPicture.h"

#include "HostServices.h"

namespace corvalin {
namespace {

// Channel order of a 32-bit bitmap context by the way its bytes lie in memory; 0 (no valid
// order) for alpha that OpenCL cannot take as it is.
cl_channel_order bitmapChannelOrder(std::uint32_t alphaInfo)
{
    switch (alphaInfo) {
    case kREALBitmapSkipLastBGRx: return CL_BGRA;
    case kREALBitmapSkipFirstxRGB: return CL_ARGB;
    default: return 0;
    }
}

// Maps legacy depth to channel order: 24 gives CL_RGB, 32 gives CL_ARGB, and any other depth gives
// 0, which imageFormat turns into nullopt.
cl_channel_order legacyChannelOrder(int depth)
{
    switch (depth) {
    case 24: return CL_RGB;
    case 32: return CL_ARGB;
    default: return 0;
    }
}

template <class Result, class Function, class... Args>
Result callOr(Result fallback, Function function, Args... args)
{
    // Result is usually deduced from the fallback: callOr(0, GetPixDepth, pixMap) widens the int16
    // depth to int.
    return function != nullptr ? static_cast<Result>(function(args...)) : fallback;
}

} // namespace

LockedPicture::LockedPicture(REALpicture picture) : picture_(picture)
{
    REALLockPictureDescriptionWithNativeType(picture_, &description_);
}

LockedPicture::~LockedPicture()
{
    // lockedPixMap_ is set only after UnlockPixels was found, and the pixels are unlocked before
    // the description they belong to.
    if (lockedPixMap_ != nullptr) legacyPixMaps().UnlockPixels(lockedPixMap_);
    REALUnlockPictureDescription(picture_);
}

const REALbitmapContext* LockedPicture::bitmapContext() const
{
    if (description_.nativeType != kREALPictureNativeBitmapContext) return nullptr;
    return static_cast<const REALbitmapContext*>(description_.nativeHandle);
}

LockedPicture::Pixels LockedPicture::pixels()
{
    Pixels pixels;
    if (const REALbitmapContext* context = bitmapContext()) {
        pixels.width = context->width;
        pixels.height = context->height;
        pixels.bitsPerPixel = static_cast<int>(context->bitsPerPixel);
        // Width, height and depth are reported at any depth, but base stays nullptr unless the
        // pixels are 32-bit.
        if (context->bitsPerPixel == 32) {
            pixels.base = context->data;
            pixels.bytesPerRow = context->bytesPerRow;
        }
        return pixels;
    }
    if (description_.nativeType != kREALPictureNativeGWorld) return pixels;
    const LegacyPixMapFunctions& legacy = legacyPixMaps();
    const PixMapHandle pixMap = callOr<PixMapHandle>(nullptr, legacy.GetGWorldPixMap, description_.nativeHandle);
    // Locked only when they can be unlocked again.
    if (pixMap == nullptr || legacy.UnlockPixels == nullptr || callOr(0, legacy.LockPixels, pixMap) == 0) return pixels;
    lockedPixMap_ = pixMap;
    pixels.base = callOr<void*>(nullptr, legacy.GetPixBaseAddr, pixMap);
    pixels.bytesPerRow = callOr<std::intptr_t>(0, legacy.GetPixRowBytes, pixMap);
    pixels.bitsPerPixel = callOr(0, legacy.GetPixDepth, pixMap);
    PixRect bounds{};
    if (callOr<PixRect*>(nullptr, legacy.GetPixBounds, pixMap, &bounds) != nullptr) {
        // Bounds {top 0, left 0, bottom 480, right 640} give width 640 and height 480; without
        // GetPixBounds both stay 0.
        pixels.width = bounds.right - bounds.left;
        pixels.height = bounds.bottom - bounds.top;
    }
    return pixels;
}

std::optional<cl_image_format> LockedPicture::imageFormat(std::intptr_t& rowPitch) const
{
    rowPitch = 0;
    if (const REALbitmapContext* context = bitmapContext()) {
        if (context->bitsPerPixel != 32) return std::nullopt;
        rowPitch = context->bytesPerRow;
        return cl_image_format{bitmapChannelOrder(context->alphaInfo), CL_UNORM_INT8};
    }
    if (description_.nativeType != kREALPictureNativeGWorld) return std::nullopt;
    const LegacyPixMapFunctions& legacy = legacyPixMaps();
    const PixMapHandle pixMap = callOr<PixMapHandle>(nullptr, legacy.GetGWorldPixMap, description_.nativeHandle);
    if (pixMap == nullptr) return std::nullopt;
    const int depth = callOr(0, legacy.GetPixDepth, pixMap);
    // This path only queries the pixel map and never locks it, so rowPitch is set even when the
    // depth then matches no format.
    rowPitch = callOr<std::intptr_t>(0, legacy.GetPixRowBytes, pixMap);
    const cl_channel_order order = legacyChannelOrder(depth);
    if (order == 0) return std::nullopt;
    return cl_image_format{order, CL_UNORM_INT8};
}

} // namespace corvalin
