#include "SpotlightItem.h"

#include "runtime/ClassRegistry.h"

#include <mutex>

Ref<SpotlightItem> SpotlightItem::Make(Ref<FolderItem> file)
{
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry::Instance().RegisterHostClass("SpotlightItem", "", [] () -> Object* { return new SpotlightItem(); });
    });
    Ref<SpotlightItem> item = ClassRegistry::Instance().New<SpotlightItem>("SpotlightItem");
    item->file_ = std::move(file);
    return item;
}
