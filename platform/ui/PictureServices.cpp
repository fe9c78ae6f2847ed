/*
 * Installs the three picture services that plug-ins reach by name. Each is a plain function that
 * turns the REALpicture handle into its PictureObject and forwards the call to it. A handle that
 * is nil or not a PictureObject makes every service do nothing.
 */
#include "PictureServices.h"

#include "PictureObject.h"

#include "runtime/HostServices.h"
#include "runtime/Resolver.h"

#include <QtGlobal>

namespace {

// The byte order the alpha codes promise is that of a 32-bit pixel in memory on this machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "pictures are described as little-endian 32-bit pixels");

PictureObject* ObjectOf(REALpicture pic) { return dynamic_cast<PictureObject*>(reinterpret_cast<Object*>(pic)); }

void LockDescription(REALpicture pic, REALpictureDescription* description)
{
    // A null description pointer is ignored. Otherwise the description is emptied before the
    // object is asked, so a nil or foreign picture reads as no description.
    if (!description) return;
    *description = {};
    if (PictureObject* object = ObjectOf(pic)) object->LockDescription(*description);
}

void UnlockDescription(REALpicture pic)
{
    if (PictureObject* object = ObjectOf(pic)) object->UnlockDescription();
}

void ClearCache(REALpicture pic)
{
    if (PictureObject* object = ObjectOf(pic)) object->Image()->ClearCache();
}

} // namespace

namespace PictureServices {

void Install()
{
    const HostServices::Service services[] = {
        HostServices::Row<lockPictureDescriptionProc>("lockPictureDescription", &LockDescription),
        HostServices::Row<unlockPictureDescriptionProc>("unlockPictureDescription", &UnlockDescription),
        HostServices::Row<REALPictureClearCacheProc>("REALPictureClearCache", &ClearCache),
    };
    // Each service is handed to the resolver by name together with its function pointer.
    for (const HostServices::Service& service : services) Resolver::Override(service.name, service.function);
}

} // namespace PictureServices
