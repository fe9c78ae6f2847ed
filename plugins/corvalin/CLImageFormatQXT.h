// CLImageFormatQXT: an OpenCL image format (channel order and channel data type) as a plain value
// object, with the constants naming both.
//
// Its two fields are registered as "Integer", the framework's pointer-sized integer, like every
// other field of these classes: each takes one pointer-sized slot (offsets 0 and 8), and the
// library copies them into a cl_image_format when it hands a format to OpenCL.
#pragma once

#include <cstddef>

#include "OpenCLApi.h"
#include "Records.h"
#include "WrapperClass.h"
#include "plugin_abi.h"

namespace corvalin {

extern ClassRecord gCLImageFormatQXTRecord;
extern const WrapperClass kCLImageFormatQXT;

// The format an object holds, (0, 0) for nil. A field whose value is no 32-bit OpenCL value
// gives 0, which OpenCL refuses as a format.
cl_image_format imageFormatOf(REALobject format);
// A new CLImageFormatQXT holding format, or nil when the host cannot make one.
REALobject newImageFormat(const cl_image_format& format);

// Bytes per pixel of format; 0 for a combination OpenCL does not define.
std::size_t imageElementSize(const cl_image_format& format);

} // namespace corvalin
