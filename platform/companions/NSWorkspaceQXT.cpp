#include "Member.h"
#include "Registrations.h"

#include "runtime/HostString.h"
#include "services/FolderItem.h"
#include "ui/ShowURL.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

using namespace Companion;

namespace {

// The desktop's file manager shows the item selected; without one, its folder is opened.
RBBoolean SelectFile(REALobject item)
{
    // The file manager is given the item's real path: it would resolve links in a Mac disk's path
    // as the host does.
    const FolderItem& file = Self<FolderItem>(item);
    const auto local = [](const FolderItem& at) {
        return QUrl::fromLocalFile(QString::fromStdString(at.RealPath().value_or(at.Path()).string()));
    };
    const QUrl url = local(file);
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{url.toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    Ref<FolderItem> parent = file.Parent();
    if (!parent) return false;
    return ShowURL(local(*parent).toString(QUrl::FullyEncoded).toStdString());
}

// Launch Services by bundle identifier alone: the creator and name are not used.
REALobject FindApplication(REALstring, REALstring bundleIdentifier, REALstring)
{
    const std::string identifier = HostString::ToUTF8(bundleIdentifier);
    if (identifier.empty()) return nullptr;
    const auto location = Mac().applicationFor(identifier);
    return location ? FolderItem::Make(*location).Release() : nullptr;
}

} // namespace

void Companion::RegisterWorkspace()
{
    using namespace zelvanto::machine::companion;
    Add<kSelectFile, SelectFile>();
    Add<kFindApplication, FindApplication>();
}
