/*
 * Finds the engine module beside the running executable, loads it and caches its view factory so
 * that later viewers reuse it.
 */
#include "WebEngineModule.h"

#include "ui/Application.h"

#include "services/DebugLog.h"
#include "services/FolderItem.h"

#include <QLibrary>

namespace WebEngineModule {

std::filesystem::path Path()
{
    const Ref<FolderItem> executable = Application::ExecutableFile();
    if (!executable) return {};
    // Two levels up from the executable, e.g. …/Contents/MacOS/app gives …/Contents/Frameworks/
    // followed by the module file.
    return executable->Path().parent_path().parent_path() / "Frameworks" / WebEngine::kModuleFile;
}

WebEngine::CreateViewFunction Factory()
{
    // Holds only a resolved factory; every failure leaves it nullptr, so the next call loads
    // again.
    static WebEngine::CreateViewFunction factory = nullptr;
    if (factory) return factory;
    const std::filesystem::path path = Path();
    const auto fail = [&](const std::string& why) {
        System::DebugLog("HTMLViewer: the web view cannot be loaded from " + path.string() + ": " + why);
        return nullptr;
    };
    if (path.empty()) return fail("the running executable is unknown");
    QLibrary library(QString::fromStdString(path.string()));
    if (!library.load()) return fail(library.errorString().toStdString());
    // The module stays loaded after the local QLibrary goes out of scope, since only unload()
    // would drop it, so the cached factory stays callable.
    factory = reinterpret_cast<WebEngine::CreateViewFunction>(library.resolve(WebEngine::kCreateViewSymbol));
    if (!factory) {
        library.unload();
        return fail(std::string("it has no ") + WebEngine::kCreateViewSymbol);
    }
    return factory;
}

} // namespace WebEngineModule
