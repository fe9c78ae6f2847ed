/*
 * Creates SpotlightItem objects through the class registry by their host class name, then stores
 * the given file.
 */
#include "SpotlightItem.h"

#include "runtime/ClassRegistry.h"

Ref<SpotlightItem> SpotlightItem::Make(Ref<FolderItem> file)
{
    Ref<SpotlightItem> item = ClassRegistry::Instance().NewOfOwnClass<SpotlightItem>("SpotlightItem");
    item->file_ = std::move(file);
    return item;
}
