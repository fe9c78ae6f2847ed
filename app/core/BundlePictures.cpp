/*
 * Serves the bundle's pictures through one accessor per file, each made by a macro around a
 * function-local static BundlePicture that loads its file from the Resources folder when first
 * needed and keeps it. While a load keeps failing, every call tries again, but only the first
 * failure goes to the debug log. AmpelCanvas rates its light by comparing pictures with these by
 * identity, which works because each accessor returns its one cached object.
 */
#include "BundlePictures.h"

#include "BundleResources.h"
#include "NotNil.h"

#include "log/DebugLog.h"

namespace {

// One picture file of the bundle and its cache.
class BundlePicture {
public:
    explicit BundlePicture(const char* fileName) : fileName_(fileName) {}

    PictureRef Get()
    {
        if (!cache_) {
            // A nil Resources folder leaves the cache empty and falls through to the log below; a
            // nil child raises NilObjectException from NotNil.
            if (const Ref<FolderItem> resources = BundleResources::Folder())
                cache_ = Picture::Open(NotNil(resources->Child(fileName_)).Path());
            // A damaged bundle shows nothing where the picture belongs: the log says why, once.
            if (!cache_ && !reported_) {
                reported_ = true;
                System::DebugLog(std::string("Picture cannot be read: ") + fileName_);
            }
        }
        return cache_;
    }

private:
    const char* fileName_;
    PictureRef cache_; // kept until the process ends
    bool reported_ = false;
};

} // namespace

// The static is built on the accessor's first call and shared by every later call.
#define ZELVANTO_BUNDLE_PICTURE(accessor, file) \
    PictureRef accessor()                       \
    {                                           \
        static BundlePicture picture(file);     \
        return picture.Get();                   \
    }

ZELVANTO_BUNDLE_PICTURE(AirdropIcon, "AirdropIcon.png")
ZELVANTO_BUNDLE_PICTURE(anrufe_icon, "anrufe_icon.png")
ZELVANTO_BUNDLE_PICTURE(handoff_icon, "handoff_icon.png")
ZELVANTO_BUNDLE_PICTURE(hotspot_icon, "hotspot_icon.png")
ZELVANTO_BUNDLE_PICTURE(icloud_drive_icon, "icloud_drive_icon.png")
ZELVANTO_BUNDLE_PICTURE(metal, "metal.png")
ZELVANTO_BUNDLE_PICTURE(sms_icon, "sms_icon.png")
ZELVANTO_BUNDLE_PICTURE(Anzeigebalken_gelb, "Anzeigebalken_gelb.png")
ZELVANTO_BUNDLE_PICTURE(Anzeigebalken_grun, "Anzeigebalken_grun.png")
ZELVANTO_BUNDLE_PICTURE(Anzeigebalken_rot, "Anzeigebalken_rot.png")
ZELVANTO_BUNDLE_PICTURE(button_fragezeichen, "button_fragezeichen.png")
ZELVANTO_BUNDLE_PICTURE(SchriftQVRG, "Schrift-QVRG.png")
ZELVANTO_BUNDLE_PICTURE(SchriftQVRK, "Schrift-QVRK.png")
ZELVANTO_BUNDLE_PICTURE(applePay, "applePay.png")
ZELVANTO_BUNDLE_PICTURE(Siri, "Siri.png")
ZELVANTO_BUNDLE_PICTURE(AutoUnlockIcon, "AutoUnlockIcon.png")
ZELVANTO_BUNDLE_PICTURE(sierra_header_grafik_1280x116_v1, "sierra_header_grafik_1280x116_v1.png")
