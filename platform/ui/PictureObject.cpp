/*
 * Wraps a shared Picture in a host object of class "Picture" so plug-ins can hold it as a
 * REALpicture, and turns such a handle back into its picture. LockDescription and
 * UnlockDescription pair up: each lock pins the picture's pixels and is counted here, and each
 * unlock gives back only one of this object's own locks.
 */
#include "PictureObject.h"

#include "runtime/ClassRegistry.h"

#include <QImage>

Ref<PictureObject> PictureObject::Make(PictureRef picture)
{
    Ref<PictureObject> object = ClassRegistry::Instance().NewOfOwnClass<PictureObject>("Picture");
    object->picture_ = std::move(picture);
    return object;
}

REALpicture PictureObject::FromImage(const QImage& image)
{
    Object* object = Make(std::make_shared<Picture>(image)).Release();
    return reinterpret_cast<REALpicture>(object);
}

PictureRef PictureObject::ToPicture(REALpicture picture)
{
    // The dynamic_cast turns a nil handle, or one to any other kind of Object, into nullptr rather
    // than a wrong picture.
    auto* object = dynamic_cast<PictureObject*>(reinterpret_cast<Object*>(picture));
    return object ? object->picture_ : nullptr;
}

void PictureObject::LockDescription(REALpictureDescription& description)
{
    description = {};
    if (!picture_) return;
    const Picture::Pixels pixels = picture_->LockPixels();
    // Counted only after the picture itself is locked, so UnlockDescription releases exactly as
    // many picture locks as this object took.
    ++descriptionLocks_;
    context_ = {
        .data = pixels.data,
        .width = pixels.width,
        .height = pixels.height,
        .bytesPerRow = pixels.bytesPerRow,
        .bitsPerPixel = 32,
        .alphaInfo =
            static_cast<uint32_t>(pixels.premultipliedAlpha ? kREALBitmapPremultipliedBGRA : kREALBitmapSkipLastBGRx),
    };
    description.nativeType = kREALPictureNativeBitmapContext;
    // The handle points at the member context_, so it stays valid after this returns; a nested
    // lock rewrites that same context.
    description.nativeHandle = &context_;
}

void PictureObject::UnlockDescription()
{
    // An unlock without a lock must not release a lock another holder took.
    if (descriptionLocks_ == 0) return;
    --descriptionLocks_;
    picture_->UnlockPixels();
}
