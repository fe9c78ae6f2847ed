// Compiled as C++14 (see CMakeLists.txt).
#include "UnexpectedHandler.h"

#include <exception>

static_assert(__cplusplus < 201703L, "std::set_unexpected needs C++14 here");

namespace halvoric {

// Deprecated, and still what the runtime consults for dynamic throw() lists.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
UnexpectedHandler SwapUnexpectedHandler(UnexpectedHandler handler) { return std::set_unexpected(handler); }
#pragma GCC diagnostic pop

} // namespace halvoric
