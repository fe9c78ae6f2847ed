#pragma once

#include <cstdint>
#include <string>

// What a failed page load tells the user. The engine words its network errors as internal names
// ("net::ERR_NAME_NOT_RESOLVED"); those whose meaning is plain are said in the user's words instead,
// as the Mac's own web view does, and so is an error status a server sent without a page (its number
// is the status). Others keep the engine's text.
std::string LoadErrorText(std::int32_t errorNumber, const std::string& engineText);
