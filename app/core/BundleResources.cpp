/*
 * Walks two parents up from the executable and returns the Resources child, raising
 * NilObjectException at any nil step on the way.
 */
#include "BundleResources.h"

#include "NotNil.h"

#include "ui/Application.h"

namespace BundleResources {

Ref<FolderItem> Folder()
{
    const Ref<FolderItem> executable = Application::ExecutableFile();
    const Ref<FolderItem> contents = NotNil(NotNil(executable).Parent()).Parent();
    return NotNil(contents).Child("Resources");
}

} // namespace BundleResources
