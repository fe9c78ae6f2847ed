#pragma once

#include "Picture.h"

#include "runtime/Object.h"
#include "runtime/Ref.h"

class QImage;

// The host object (class "Picture") through which a picture crosses the plug-in boundary as a
// REALpicture.
class PictureObject : public Object {
public:
    static Ref<PictureObject> Make(PictureRef picture);

    // A new host picture of the image, with one reference for the caller (what members return).
    static REALpicture FromImage(const QImage& image);
    // The picture behind a host picture; nullptr for nil or another object.
    static PictureRef ToPicture(REALpicture picture);

    const PictureRef& Image() const { return picture_; }

    // "lockPictureDescription": a bitmap context over the picture's pixels, which stay in place
    // until the matching UnlockDescription. A picture without an image is described as nothing.
    void LockDescription(REALpictureDescription& description);
    void UnlockDescription();

private:
    PictureRef picture_;
    REALbitmapContext context_{};
    int descriptionLocks_ = 0;
};
