// Moving a host picture's pixels to and from a 2-D image without copying them through memory
// blocks: CLCommandQueueQXT.EnqueueWritePicture and EnqueueReadPicture, and
// OpenCLQXT.GetPictureImageFormat, which tells the image format and row pitch that match a
// picture.
//
// The transfers start at the picture's first pixel; the origin places the rectangle inside the
// image. A region that does not lie inside the picture (or a negative origin), or whose rows of
// image elements are longer than the picture's rows, is refused with kInvalidValue before
// anything moves; an image object without a handle is refused with kInvalidMemObject, as by every
// queue command. A picture that is not 32 bits per pixel is refused like any picture these
// members cannot reach, leaving the last errors at -1.
#pragma once

#include <cstdint>

#include "Records.h"
#include "plugin_abi.h"

namespace corvalin {

// The records of the two transfers, third and fourth in CLCommandQueueQXT's method table. They
// carry method flags 0 where the class's other methods carry 4.
MethodRecord enqueueWritePictureMethod();
MethodRecord enqueueReadPictureMethod();

// OpenCLQXT's ninth and last method.
MethodRecord getPictureImageFormatMethod();

} // namespace corvalin
