/*
 * Keeps name–handler pairs in insertion order and searches them one by one with Text::Same. Add
 * overwrites the first matching entry instead of adding a duplicate.
 */
#include "MenuHandlerTable.h"

#include "runtime/TextToolkit.h"

void MenuHandlerTable::Add(std::string_view itemName, MenuHandler handler)
{
    for (auto& [name, bound] : handlers_) {
        if (Text::Same(name, itemName)) {
            bound = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(std::string(itemName), std::move(handler));
}

const MenuHandler* MenuHandlerTable::Find(std::string_view itemName) const
{
    for (const auto& [name, bound] : handlers_)
        if (Text::Same(name, itemName)) return bound ? &bound : nullptr;
    return nullptr;
}

bool MenuHandlerTable::Has(std::string_view itemName) const { return Find(itemName) != nullptr; }

bool MenuHandlerTable::Handle(std::string_view itemName) const
{
    const MenuHandler* handler = Find(itemName);
    return handler && (*handler)();
}
