/*
 * Performs the same call, with the entry's type deduced from the CompanionMembers constant
 * kSelectFile.
 */
#include "NSWorkspaceQXTEntries.h"

#include "machine/CompanionMembers.h"
#include "runtime/EntryTable.h"

namespace {
PluginEntry gSelectFile{zelvanto::machine::companion::kSelectFile};
} // namespace

bool NSWorkspaceQXT::selectFile(const Ref<FolderItem>& file) { return gSelectFile(file.Get()) != 0; }
