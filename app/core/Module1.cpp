/*
 * Forwards each progress message to the system debug log.
 */
#include "Module1.h"

#include "log/DebugLog.h"

namespace Module1 {

void MLog(std::string_view message) { System::DebugLog(message); }

} // namespace Module1
