/*
 * Asks the user where to save a file and returns the chosen path as a FolderItem. A handler set
 * through SetSaveDialogHandler answers in place of the toolkit's save dialog. Otherwise the dialog
 * opens at the default name in Documents, or in the home folder.
 */
#include "SaveDialog.h"

#include "services/FolderItem.h"
#include "services/TestReplacement.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace {
using Replacement = TestReplacement<SaveDialogHandler, struct SaveDialogTag>;
} // namespace

Ref<FolderItem> GetSaveFolderItem(std::string_view filter, std::string_view defaultName)
{
    // A non-empty handler answers alone and the dialog never opens.
    if (const SaveDialogHandler& handler = Replacement::Current())
        return handler(std::string(filter), std::string(defaultName));
    // Only "text" gets a list of file types; any other filter opens the dialog without one.
    const QString types = filter == "text" ? QStringLiteral("Text (*.txt);;All files (*)") : QString();
    const QString start = QString::fromStdString(SaveDialogStartPath(defaultName).string());
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), start, types);
    // The dialog gives an empty path on cancel.
    if (chosen.isEmpty()) return nullptr;
    return FolderItem::Make(chosen.toStdString());
}

std::filesystem::path SaveDialogStartPath(std::string_view defaultName)
{
    // Not the working directory: started from "/", the app would propose "/Report.txt".
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return std::filesystem::path(folder.toStdString()) / std::string(defaultName);
}

SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler) { return Replacement::Set(std::move(handler)); }
