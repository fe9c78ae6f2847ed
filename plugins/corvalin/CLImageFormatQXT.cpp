/*
 * Registers CLImageFormatQXT, a two-field value class with no methods or destructor, and converts
 * between it and cl_image_format. imageFormatOf reads the fields, narrowing each one to 32 bits.
 * newImageFormat creates an instance and fills it. imageElementSize derives the bytes per pixel
 * from the order and data type.
 */
#include "CLImageFormatQXT.h"

#include <cstdint>

#include "HostServices.h"

namespace corvalin {
namespace {

// Byte offsets of the two pointer-sized slots. The record's data size of two intptr_t covers
// exactly these.
constexpr std::size_t kChannelOrderField = 0;
constexpr std::size_t kChannelDataTypeField = sizeof(std::intptr_t);

// Anything outside 0..0xFFFFFFFF becomes 0. For example, -1 gives 0, 0x100000000 gives 0, and
// &h10B5 passes as is.
cl_uint asOpenCLValue(std::intptr_t value)
{
    return value >= 0 && value <= 0xFFFFFFFF ? static_cast<cl_uint>(value) : 0;
}

PropertyRecord gProperties[] = {
    MakePlainField("ImageChannelOrder", "Integer", kChannelOrderField),
    MakePlainField("ImageChannelDataType", "Integer", kChannelDataTypeField),
};

ConstantRecord gConstants[] = {
    MakeConstant("kChannelOrderR = &h10B0"),
    MakeConstant("kChannelOrderA = &h10B1"),
    MakeConstant("kChannelOrderRG = &h10B2"),
    MakeConstant("kChannelOrderRA = &h10B3"),
    MakeConstant("kChannelOrderRGB = &h10B4"),
    MakeConstant("kChannelOrderRGBA = &h10B5"),
    MakeConstant("kChannelOrderBGRA = &h10B6"),
    MakeConstant("kChannelOrderARGB = &h10B7"),
    MakeConstant("kChannelOrderIntensity = &h10B8"),
    MakeConstant("kChannelOrderLuminance = &h10B9"),
    MakeConstant("kChannelTypeSNormInt8 = &h10D0"),
    MakeConstant("kChannelTypeSNormInt16 = &h10D1"),
    MakeConstant("kChannelTypeUNormInt8 = &h10D2"),
    MakeConstant("kChannelTypeUNormInt16 = &h10D3"),
    MakeConstant("kChannelTypeUNormShort565 = &h10D4"),
    MakeConstant("kChannelTypeUNormShort555 = &h10D5"),
    MakeConstant("kChannelTypeUNormInt101010 = &h10D6"),
    MakeConstant("kChannelTypeSignedInt8 = &h10D7"),
    MakeConstant("kChannelTypeSignedInt16 = &h10D8"),
    MakeConstant("kChannelTypeSignedInt32 = &h10D9"),
    MakeConstant("kChannelTypeUnsignedInt8 = &h10DA"),
    MakeConstant("kChannelTypeUnsignedInt16 = &h10DB"),
    MakeConstant("kChannelTypeUnsignedInt32 = &h10DC"),
    MakeConstant("kChannelTypeHalfFloat = &h10DD"),
    MakeConstant("kChannelTypeFloat = &h10DE"),
};

} // namespace

ClassRecord gCLImageFormatQXTRecord = MakeClassRecord({
    .name = "CLImageFormatQXT",
    .dataSize = 2 * sizeof(std::intptr_t),
    .properties = Table(gProperties),
    .constants = Table(gConstants),
});

const WrapperClass kCLImageFormatQXT{&gCLImageFormatQXTRecord};

cl_image_format imageFormatOf(REALobject format)
{
    if (format == nullptr) return {0, 0};
    // Each field is narrowed on its own, so one bad field zeroes only that half of the format.
    return {asOpenCLValue(kCLImageFormatQXT.field(format, kChannelOrderField)),
            asOpenCLValue(kCLImageFormatQXT.field(format, kChannelDataTypeField))};
}

REALobject newImageFormat(const cl_image_format& format)
{
    // If the host gives no instance, nil is returned and no field is written.
    REALobject object = REALnewInstance(kCLImageFormatQXT.name());
    if (object != nullptr) {
        kCLImageFormatQXT.field(object, kChannelOrderField) = format.image_channel_order;
        kCLImageFormatQXT.field(object, kChannelDataTypeField) = format.image_channel_data_type;
    }
    return object;
}

// Packed data types fix the size whatever the order, so they are checked first. Otherwise,
// channels times bytes per channel: RGBA with CL_FLOAT gives 4 × 4 = 16, and BGRA with UNORM_INT8
// gives 4.
std::size_t imageElementSize(const cl_image_format& format)
{
    switch (format.image_channel_data_type) {
    case CL_UNORM_SHORT_565:
    case CL_UNORM_SHORT_555: return 2;
    case CL_UNORM_INT_101010: return 4;
    default: break;
    }
    std::size_t channels = 0;
    switch (format.image_channel_order) {
    case CL_R:
    case CL_A:
    case CL_INTENSITY:
    case CL_LUMINANCE: channels = 1; break;
    case CL_RG:
    case CL_RA: channels = 2; break;
    case CL_RGBA:
    case CL_BGRA:
    case CL_ARGB: channels = 4; break;
    // Orders not listed, CL_RGB among them, give 0. So RGB is sized only through the packed types
    // above.
    default: return 0;
    }
    switch (format.image_channel_data_type) {
    case CL_SNORM_INT8:
    case CL_UNORM_INT8:
    case CL_SIGNED_INT8:
    case CL_UNSIGNED_INT8: return channels;
    case CL_SNORM_INT16:
    case CL_UNORM_INT16:
    case CL_SIGNED_INT16:
    case CL_UNSIGNED_INT16:
    case CL_HALF_FLOAT: return channels * 2;
    case CL_SIGNED_INT32:
    case CL_UNSIGNED_INT32:
    case CL_FLOAT: return channels * 4;
    default: return 0;
    }
}

} // namespace corvalin
