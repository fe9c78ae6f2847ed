// A host picture whose description is locked for the length of one member call.
//
// The host describes a picture either as a bitmap context (kREALPictureNativeBitmapContext) or
// as a legacy offscreen world (kREALPictureNativeGWorld, reached through LegacyPixMaps). Pixels
// locked by pixels() are unlocked first, then the description, when the object goes.
#pragma once

#include <cstdint>
#include <optional>

#include "LegacyPixMaps.h"
#include "OpenCLApi.h"
#include "plugin_abi.h"

namespace corvalin {

class LockedPicture {
public:
    // picture must not be nil.
    explicit LockedPicture(REALpicture picture);
    ~LockedPicture();
    LockedPicture(const LockedPicture&) = delete;
    LockedPicture& operator=(const LockedPicture&) = delete;

    struct Pixels {
        void* base = nullptr; // nullptr: nothing to transfer
        std::intptr_t bytesPerRow = 0;
        std::intptr_t width = 0; // 0 when the picture does not tell
        std::intptr_t height = 0;
        int bitsPerPixel = 0;
    };
    // The picture's pixel memory; legacy pixels stay locked until this object goes. Call once.
    Pixels pixels();

    // The OpenCL image format whose pixels lie in memory as the picture's do, and in rowPitch the
    // picture's bytes per row; nullopt for a picture no format matches (rowPitch is then the
    // legacy world's bytes per row, or 0).
    std::optional<cl_image_format> imageFormat(std::intptr_t& rowPitch) const;

private:
    const REALbitmapContext* bitmapContext() const;

    REALpicture picture_;
    REALpictureDescription description_{};
    PixMapHandle lockedPixMap_ = nullptr;
};

} // namespace corvalin
