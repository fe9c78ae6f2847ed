#pragma once

// Throws an int through a function whose dynamic exception specification allows only
// std::logic_error: the C++ runtime calls the unexpected handler.
void ThrowOutsideSpecification();
