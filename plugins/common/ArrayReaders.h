// Reading elements of host arrays handed to a member.
#pragma once

#include <cstdint>

#include "plugin_abi.h"

// The element at index with one reference for the caller, or nil (a nil array, a nil element,
// or an index outside the array, which raises an OutOfBoundsException in the index form).
REALstring REALGetArrayString(REALstringArray array, std::intptr_t index);
REALobject REALGetArrayObject(REALobjectArray array, std::intptr_t index);
