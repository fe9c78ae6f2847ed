#pragma once

#include "plugin_abi.h"

#include <functional>

class QImage;

// The companion plug-ins the app calls besides its own: system information, Darwin statistics,
// folder-item extensions, CoreFoundation wrappers, the Finder, Launch Services, the updater stand-in,
// window and process globals. They read the machine from ZELVANTO_MACHINE or the live Linux machine.
namespace Companions {

// Registers every companion class and member in the host's registry, and the host exception class
// "NSExceptionQXT" unless the app registered it (with its C++ type) first. Call once, before the
// entry table is filled. Throws zelvanto::machine::ProfileError when the machine profile is unusable.
void Register();

// IconQXT answers nil until the user interface says how to make a host picture from an image.
using PictureMaker = std::function<REALpicture(const QImage& image)>;
void SetPictureMaker(PictureMaker maker);

} // namespace Companions
