// One line of a host string's text to the system log and to standard error.
#pragma once

#include "plugin_abi.h"

void DebugLog(REALstring message);
