#include "SaveDialog.h"

#include "services/FolderItem.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace {

SaveDialogHandler& Handler()
{
    static SaveDialogHandler handler;
    return handler;
}

} // namespace

Ref<FolderItem> GetSaveFolderItem(std::string_view filter, std::string_view defaultName)
{
    if (const SaveDialogHandler& handler = Handler()) return handler(std::string(filter), std::string(defaultName));
    const QString types = filter == "text" ? QStringLiteral("Text (*.txt);;All files (*)") : QString();
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                        QString::fromUtf8(defaultName.data(), static_cast<qsizetype>(defaultName.size())),
                                                        types);
    if (chosen.isEmpty()) return nullptr;
    return FolderItem::Make(chosen.toStdString());
}

SaveDialogHandler SetSaveDialogHandler(SaveDialogHandler handler) { return std::exchange(Handler(), std::move(handler)); }
