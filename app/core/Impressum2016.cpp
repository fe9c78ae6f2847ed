#include "Impressum2016.h"

#include "BundleResources.h"
#include "NotNil.h"

#include <fstream>
#include <iterator>

namespace {

bool gLoaded = false;
std::string gText;

} // namespace

const std::string& Impressum2016()
{
    if (!gLoaded) {
        gLoaded = true; // before the attempt: a failure is final
        if (const Ref<FolderItem> resources = BundleResources::Folder()) {
            std::ifstream stream(NotNil(resources->Child("Impressum2016.rtf")).Path(), std::ios::binary);
            if (stream) gText.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
    }
    return gText;
}

namespace Impressum2016Cache {

void Release() { std::string().swap(gText); }

} // namespace Impressum2016Cache
