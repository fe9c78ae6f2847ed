// Compiled as C++14, the last standard with dynamic throw() lists.
#include "Cpp14Unexpected.h"

#include <stdexcept>

#pragma GCC diagnostic ignored "-Wdeprecated"

namespace {

[[gnu::noinline]] void AllowsLogicErrorsOnly() throw(std::logic_error) { throw 42; }

} // namespace

void ThrowOutsideThrowList() { AllowsLogicErrorsOnly(); }
