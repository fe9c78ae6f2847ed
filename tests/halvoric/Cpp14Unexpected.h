#pragma once

// Throws an int through a function whose dynamic throw() list allows only
// std::logic_error: the C++ runtime calls the unexpected handler.
void ThrowOutsideThrowList();
