#include "Companions.h"
#include "Member.h"
#include "Registrations.h"

#include "runtime/HostString.h"
#include "services/FolderItem.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>

#include <mutex>

#include <fcntl.h>

using namespace Companion;
namespace fs = std::filesystem;

namespace {

std::mutex gPictureMutex;
Companions::PictureMaker gPictureMaker;

int64_t VolumeKB(REALobject item, bool free)
{
    const auto space = Mac().volumeSpace(Self<FolderItem>(item).Path());
    if (!space) return 0;
    return Saturate<int64_t>((free ? space->freeBytes : space->totalBytes) / 1024);
}

int64_t VolumeSizeKB(REALobject item) { return VolumeKB(item, false); }
int64_t VolumeFreeSizeKB(REALobject item) { return VolumeKB(item, true); }

// The path as the Mac sees it: below the machine's root folder, the parts under it (on the live
// machine, whose root is "/", the path itself), joined by separator after a leading one.
std::string MacPath(const FolderItem& item, const std::string& separator)
{
    const fs::path& path = item.Path();
    fs::path shown = path.lexically_relative(Mac().rootFolder());
    if (shown.empty() || *shown.begin() == "..") shown = path.relative_path();
    else if (shown == ".") shown.clear();
    std::string text = separator;
    bool first = true;
    for (const fs::path& part : shown) {
        if (!first) text += separator;
        text += part.string();
        first = false;
    }
    return text;
}

REALstring DisplayPath(REALobject item, REALstring delimiter)
{
    const std::string separator = delimiter ? HostString::ToUTF8(delimiter) : "/";
    return HostString::FromUTF8(MacPath(Self<FolderItem>(item), separator)).Release();
}

REALstring Unixpath(REALobject item) { return HostString::FromUTF8(MacPath(Self<FolderItem>(item), "/")).Release(); }

// The item's type by its name and, where that does not tell, by its first bytes, read through the
// item itself: its path is the Mac disk's, which the toolkit would resolve as the host does.
QMimeType TypeOf(const FolderItem& file)
{
    const QMimeDatabase types;
    if (file.Directory()) return types.mimeTypeForName("inode/directory");
    const zelvanto::machine::Descriptor fd = file.Open(O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    QFile content;
    if (fd) content.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    return types.mimeTypeForFileNameAndData(QString::fromStdString(file.Name()), &content);
}

// The desktop icon theme's icon for the item's type, or nil.
REALpicture Icon(REALobject item, intptr_t width, intptr_t)
{
    const FolderItem& file = Self<FolderItem>(item);
    Companions::PictureMaker maker;
    {
        std::lock_guard lock(gPictureMutex);
        maker = gPictureMaker;
    }
    if (!maker || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || width <= 0) return nullptr;
    const QMimeType type = TypeOf(file);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull()) return nullptr;
    const int side = Saturate<int>(width);
    const QImage image = icon.pixmap(side, side).toImage();
    return image.isNull() ? nullptr : maker(image);
}

} // namespace

void Companions::SetPictureMaker(PictureMaker maker)
{
    std::lock_guard lock(gPictureMutex);
    gPictureMaker = std::move(maker);
}

void Companion::RegisterFolderItemExtensions()
{
    using namespace zelvanto::machine::companion;
    Add<kVolumeSizeKB, VolumeSizeKB>();
    Add<kVolumeFreeSizeKB, VolumeFreeSizeKB>();
    Add<kDisplayPath, DisplayPath>();
    Add<kUnixpath, Unixpath>();
    Add<kIcon, Icon>();
}
