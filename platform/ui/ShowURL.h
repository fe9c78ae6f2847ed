#pragma once

#include <functional>
#include <string>
#include <string_view>

// Opens the address in the default web browser; nothing is reported when that fails.
void ShowURL(std::string_view url);

// Replaces what ShowURL does (tests); an empty function restores the browser. Returns the previous one.
using ShowURLHandler = std::function<void(const std::string& url)>;
ShowURLHandler SetShowURLHandler(ShowURLHandler handler);
