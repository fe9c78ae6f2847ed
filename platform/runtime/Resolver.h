#pragma once

#include "plugin_abi.h"

#include <string>
#include <vector>

// Maps host service names to the host's functions; what plug-ins receive in REALPluginMain.
namespace Resolver {

inline constexpr double kHostVersion = 2016.04;

// The service's function, or nullptr when the host has no such service.
void* Resolve(const char* serviceName) noexcept;
inline REALResolver Function() noexcept { return &Resolve; }

std::vector<std::string> ServiceNames();

// Tests: the version "REALGetRBVersion" reports, and replacing (nullptr: hiding) single services.
void SetHostVersion(double version) noexcept;
double HostVersion() noexcept;
void Override(const std::string& serviceName, void* function);
void ResetOverrides();

} // namespace Resolver
