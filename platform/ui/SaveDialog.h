#pragma once

#include "runtime/Ref.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class FolderItem;

// The framework's save dialog: asks where to save a file, proposing defaultName. Nil when the user
// cancels. filter names a file type of the application; "text" offers text files.
Ref<FolderItem> GetSaveFolderItem(std::string_view filter, std::string_view defaultName);

// Where the dialog starts: defaultName in the user's Documents folder, or in the home folder when
// there is no Documents folder.
std::filesystem::path SaveDialogStartPath(std::string_view defaultName);

// Answers in place of the dialog (tests); an empty function restores the dialog. Returns the previous one.
using SaveDialogHandler = std::function<Ref<FolderItem>(const std::string& filter, const std::string& defaultName)>;
SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler);
