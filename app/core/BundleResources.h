#pragma once

#include "runtime/Ref.h"
#include "services/FolderItem.h"

namespace BundleResources {

// Contents/Resources of the running bundle: the child "Resources" of the executable's folder's
// parent. Nil when there is no such child; NilObjectException when the executable file or one of its
// parents is unknown.
Ref<FolderItem> Folder();

} // namespace BundleResources
