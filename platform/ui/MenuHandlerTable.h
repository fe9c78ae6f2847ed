#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A menu handler: true when it handled the command.
using MenuHandler = std::function<bool()>;

// Handlers bound to menu items by name (names compare case-insensitively; a later binding replaces).
class MenuHandlerTable {
public:
    void Add(std::string_view itemName, MenuHandler handler);
    bool Has(std::string_view itemName) const;
    // Runs the handler bound to itemName; false when there is none or it did not handle the command.
    bool Handle(std::string_view itemName) const;

private:
    const MenuHandler* Find(std::string_view itemName) const;
    std::vector<std::pair<std::string, MenuHandler>> handlers_;
};
