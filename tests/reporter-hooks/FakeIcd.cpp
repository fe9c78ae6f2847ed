// An OpenCL driver, named to the ICD loader through OCL_ICD_VENDORS, whose platform query writes
// through null: a driver that faults while start-up asks for OpenCL platforms.
#include <cstddef>
#include <cstring>

namespace {

int* volatile gNowhere = nullptr;

int GetPlatformIds(unsigned, void**, unsigned*)
{
    *gNowhere = 1;
    return 0;
}

} // namespace

// The ICD loader looks for both before it asks for the platforms.
extern "C" __attribute__((visibility("default"))) int clGetPlatformInfo(void*, unsigned, std::size_t, void*,
                                                                        std::size_t*)
{
    return -30; // CL_INVALID_VALUE
}

extern "C" __attribute__((visibility("default"))) void* clGetExtensionFunctionAddress(const char* name)
{
    return std::strcmp(name, "clIcdGetPlatformIDsKHR") == 0 ? reinterpret_cast<void*>(&GetPlatformIds) : nullptr;
}
