#include "MenuItem.h"

#include "runtime/ClassInfo.h"

std::shared_ptr<MenuItem> MenuItem::Child(std::string_view name) const
{
    for (const auto& item : items_)
        if (SameName(item->Name(), name)) return item;
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Find(std::string_view name) const
{
    for (const auto& item : items_) {
        if (SameName(item->Name(), name)) return item;
        if (auto found = item->Find(name)) return found;
    }
    return nullptr;
}
