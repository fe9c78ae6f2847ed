/*
 * Reveals a file through a companion member and maps any nonzero host boolean to true.
 */
#include "NSWorkspaceQXT.h"

#include "companions/CompanionTexts.h"
#include "runtime/EntryTable.h"

namespace {
PluginEntry<RBBoolean(REALobject)> gSelectFile{CompanionTexts::kSelectFile};
} // namespace

bool NSWorkspaceQXT::selectFile(const Ref<FolderItem>& file) { return gSelectFile(file.Get()) != 0; }
