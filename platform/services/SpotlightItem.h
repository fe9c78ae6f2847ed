#pragma once

#include "FolderItem.h"

// One result of a metadata query (host class "SpotlightItem"): the file it names.
class SpotlightItem : public Object {
public:
    static Ref<SpotlightItem> Make(Ref<FolderItem> file);

    const Ref<FolderItem>& File() const { return file_; }

private:
    Ref<FolderItem> file_;
};
