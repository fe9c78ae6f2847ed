#pragma once

#include "plugin_abi.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

// The C services plug-ins reach through the resolver, grouped by what they serve. None lets a C++
// exception escape: failures give the neutral result, and errors a plug-in caused are raised as the
// pending exception of the current native call.
namespace HostServices {

struct Service {
    const char* name;
    void* function;
};

// A table row; Proc is the signature plug-ins call the service with, so a mismatch does not compile.
template <class Proc, class F>
Service Row(const char* name, F* function)
{
    static_assert(std::is_same_v<F*, Proc>, "service signature differs from the plug-in interface");
    return {name, reinterpret_cast<void*>(function)};
}

std::span<const Service> ObjectServices();
std::span<const Service> StringServices();
std::span<const Service> ArrayServices();

// Raises a host exception of className as the pending exception; never throws.
void RaisePending(std::string_view className, std::string_view message) noexcept;
// Turns the C++ exception being handled into the pending exception; call only inside a catch block.
void RaiseCurrentException() noexcept;

// The record layout the plug-in being loaded announced through "RegisterPluginVersion" (0: none).
int32_t TakeAnnouncedLayout() noexcept;

} // namespace HostServices
