// Raising host exceptions. A raised exception is pending until the native function returns to
// the host: the function goes on, gives back what it holds and returns 0, false or nil.
#pragma once

#include <cstdint>

// Raises a new exception of the named class ("RuntimeException" when the host has no such
// class) with message (ASCII; nil or "" for none) and error number 0.
void RaiseException(const char* className, const char* message);

// The bounds an out-of-range parameter was checked against, one form per kind of parameter.
// "Parameter index  is too big. Range is 0 to 4, but value is 5."
struct IndexBounds {
    std::int64_t count; // the valid indexes are 0 to count - 1
};
// "Parameter signalIndex to method IsFlagSet is too small. Range is 0 to 63, but value is -1."
struct SignalIndexBounds {
    const char* methodName; // nil or "" leaves the method out
};

// Raises an OutOfBoundsException for value.
void RaiseOutOfBoundsException(std::int64_t value, IndexBounds bounds);
void RaiseOutOfBoundsException(std::int64_t value, SignalIndexBounds bounds);

// Call only inside a catch handler: raises the host exception matching the C++ exception being
// handled (std::bad_alloc an OutOfMemoryException, range errors an OutOfBoundsException, ...).
void RaiseCurrentCppException();
