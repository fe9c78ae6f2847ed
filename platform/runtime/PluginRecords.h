#pragma once

#include "plugin_abi.h"

// Module and global method records handed over by "PluginRegisterModule" / "PluginRegisterMethod".
// (Class records go to ClassRegistry::RegisterPluginClass.) Unusable records are logged and skipped.
namespace PluginRecords {

bool RegisterModule(REALword* record);
bool RegisterMethod(REALword* record);

} // namespace PluginRecords
