// What Corvalin registers with the host, in registration order.
#pragma once

#include "PluginMain.h"

namespace corvalin {

const PluginContents& Contents();

} // namespace corvalin
