#pragma once

#include "runtime/PluginHost.h"

#include <optional>
#include <string>
#include <vector>

// The one German message at start-up naming each of the app's plug-ins that did not load (missing,
// damaged or refused by the loader) and what the user loses without it; nothing when all loaded.
namespace PluginNotice {

std::optional<std::string> Text(const std::vector<PluginHost::LoadResult>& results);

} // namespace PluginNotice
