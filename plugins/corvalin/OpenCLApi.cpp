/*
 * Chooses the OpenCL function table that members call: a test replacement when one is set,
 * otherwise the system table, loaded once.
 */
#include "OpenCLApi.h"

#include <dlfcn.h>

namespace corvalin {
namespace {

const OpenCLApi* gReplacement = nullptr;

const OpenCLApi& systemTable()
{
    static const OpenCLApi table = OpenCLApi::load(kOpenCLLibrary);
    return table;
}

} // namespace

OpenCLApi OpenCLApi::load(const char* libraryName)
{
    OpenCLApi table;
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return table;
// Each listed name becomes one dlsym into the field of the same name; an unresolved name leaves
// its field nullptr, and the handle is never closed.
#define CORVALIN_OPENCL_LOOKUP(name) table.name = reinterpret_cast<decltype(table.name)>(dlsym(library, #name));
    CORVALIN_OPENCL_FUNCTIONS(CORVALIN_OPENCL_LOOKUP)
    CORVALIN_OPENCL_LATER_FUNCTIONS(CORVALIN_OPENCL_LOOKUP)
#undef CORVALIN_OPENCL_LOOKUP
    return table;
}

const OpenCLApi& CL() { return gReplacement != nullptr ? *gReplacement : systemTable(); }

void replaceOpenCLApi(const OpenCLApi* table) { gReplacement = table; }

} // namespace corvalin
