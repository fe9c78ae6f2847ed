#pragma once

#include <functional>
#include <string>
#include <string_view>

// The framework's simple message box: the message and an OK button, modal.
void MsgBox(std::string_view message);

// Replaces what MsgBox does (tests); an empty function restores the dialog. Returns the previous one.
using MsgBoxHandler = std::function<void(const std::string& message)>;
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);
