#pragma once

#include "runtime/HostString.h"

#include <string>

// A string result of an entry, which comes with one reference for the caller, as UTF-8.
inline std::string TakeText(REALstring result) { return HostString::ToUTF8(StringRef::Adopt(result)); }
