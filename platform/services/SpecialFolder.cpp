/*
 * Looks up /Applications, returning nil unless that path is a directory.
 */
#include "SpecialFolder.h"

Ref<FolderItem> SpecialFolder::Applications()
{
    Ref<FolderItem> folder = FolderItem::FromMacPath("/Applications");
    return folder->Directory() ? folder : nullptr;
}
