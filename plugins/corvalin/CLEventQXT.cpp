#include "CLEventQXT.h"

namespace corvalin {
namespace {

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

} // namespace

ClassRecord gCLEventQXTRecord = MakeClassRecord({
    .name = "CLEventQXT",
    .dataSize = kStandardDataSize,
    .properties = Table(gProperties),
});

const WrapperClass kCLEventQXT {&gCLEventQXTRecord};

} // namespace corvalin
