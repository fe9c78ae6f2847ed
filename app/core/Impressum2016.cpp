#include "Impressum2016.h"

#include "BundleResources.h"
#include "NotNil.h"

#include "runtime/RegularFile.h"
#include "log/DebugLog.h"

namespace {

// Far more than the imprint holds; a named pipe or a device in its place is no imprint.
constexpr std::size_t kMaxImprintBytes = 1u << 20;

bool gLoaded = false;
std::string gText;

} // namespace

const std::string& Impressum2016()
{
    if (!gLoaded) {
        gLoaded = true; // before the attempt: a failure is final
        if (const Ref<FolderItem> resources = BundleResources::Folder()) {
            RegularFile read =
                RegularFile::Read(NotNil(resources->Child("Impressum2016.rtf")).Path(), kMaxImprintBytes);
            if (read.status == RegularFile::Status::Read) gText = std::move(read.text);
            else System::DebugLog("Imprint cannot be read: Impressum2016.rtf");
        }
    }
    return gText;
}

namespace Impressum2016Cache {

void Release() { std::string().swap(gText); }

} // namespace Impressum2016Cache
