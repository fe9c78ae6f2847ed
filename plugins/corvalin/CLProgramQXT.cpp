#include "CLProgramQXT.h"

#include "CountedHandles.h"

namespace corvalin {
namespace {

void Destructor(REALobject self)
{
    releaseHandle(kCLProgramQXT, self, CL().clReleaseProgram);
}

PropertyRecord gProperties[] = {
    MakePlainField("Handle", "Integer", kStandardFields.handle),
    MakePlainField("LastError", "Integer", kStandardFields.lastError),
};

ConstantRecord gConstants[] = {
    MakeConstant("kBuildSuccess = 0"),
    MakeConstant("kBuildNone = -1"),
    MakeConstant("kBuildError = -2"),
    MakeConstant("kBuildInProgress = -3"),
};

} // namespace

ClassRecord gCLProgramQXTRecord = MakeClassRecord({
    .name = "CLProgramQXT",
    .dataSize = kStandardDataSize,
    .destructor = &Destructor,
    .properties = Table(gProperties),
    .constants = Table(gConstants),
});

const WrapperClass kCLProgramQXT {&gCLProgramQXTRecord};

} // namespace corvalin
