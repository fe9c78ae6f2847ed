#pragma once

#include "plugin_abi.h"

#include <string>

// Maps host service names to the host's functions; what plug-ins receive in REALPluginMain.
namespace Resolver {

inline constexpr double kHostVersion = 2016.04;

// The service's function, or nullptr when the host has no such service.
void* Resolve(const char* serviceName) noexcept;
inline REALResolver Function() noexcept { return &Resolve; }

// The version "REALGetRBVersion" reports (tests drive other layouts with it).
void SetHostVersion(double version) noexcept;
double HostVersion() noexcept;

// Adds or replaces a service before plug-ins load: platform code supplies services of its own (the
// picture services of the UI layer), tests replace or hide one (nullptr).
void Override(const std::string& serviceName, void* function);
void ResetOverrides();

} // namespace Resolver
