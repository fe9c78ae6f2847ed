/*
 * Maps an error code to its message by scanning kOpenCLErrors in order.
 */
#include "OpenCLErrors.h"

namespace corvalin {

const char* openCLErrorMessage(std::intptr_t code)
{
    for (const OpenCLError& error : kOpenCLErrors) {
        if (error.code == code) return error.message;
    }
    return "unknown error";
}

} // namespace corvalin
