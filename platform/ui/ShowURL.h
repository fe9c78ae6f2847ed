#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opens the address with the desktop's program for it (xdg-open): a web address in the default web
// browser. False when no program took it (none installed, or it could not be started); that is written
// to the debug log, and telling the user is the caller's.
bool ShowURL(std::string_view url);

// Replaces what ShowURL does (tests): the handler answers whether a browser took the address. An empty
// function restores the browser. Returns the previous one.
using ShowURLHandler = std::function<bool(const std::string& url)>;
ShowURLHandler SetShowURLHandler(ShowURLHandler handler);
