/*
 * Asks the current machine for the selector's Gestalt value and writes result only when a value
 * comes back.
 */
#include "Gestalt.h"

#include "machine/Machine.h"

namespace System {

bool Gestalt(std::string_view selector, std::int32_t& result)
{
    const std::optional<std::int32_t> value = zelvanto::machine::currentMachine().gestalt(selector);
    if (!value) return false;
    result = *value;
    return true;
}

} // namespace System
