/*
 * Looks up menu items by name with Text::Same; Find checks each child and then its whole subtree
 * before the next sibling.
 */
#include "MenuItem.h"

#include "runtime/TextToolkit.h"

std::shared_ptr<MenuItem> MenuItem::Child(std::string_view name) const
{
    for (const auto& item : items_)
        if (Text::Same(item->Name(), name)) return item;
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Find(std::string_view name) const
{
    for (const auto& item : items_) {
        if (Text::Same(item->Name(), name)) return item;
        if (auto found = item->Find(name)) return found;
    }
    return nullptr;
}
