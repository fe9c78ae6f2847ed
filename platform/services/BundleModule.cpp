#include "BundleModule.h"

#include "DebugLog.h"
#include "ExecutablePath.h"

#include <QLibrary>

#include <system_error>

BundleModule::BundleModule(std::string user, std::string what, std::string file, std::string entry)
    : user_(std::move(user)), what_(std::move(what)), file_(std::move(file)), entry_(std::move(entry))
{
}

std::filesystem::path BundleModule::Path() const
{
    const std::filesystem::path executable = System::ExecutablePath();
    if (executable.empty()) return {};
    return executable.parent_path().parent_path() / "Frameworks" / file_;
}

void* BundleModule::Load()
{
    if (function_) return function_;
    const std::filesystem::path path = Path();
    const auto fail = [&](const std::string& why) -> void* {
        System::DebugLog(user_ + ": " + what_ + " cannot be loaded from " + path.string() + ": " + why);
        return nullptr;
    };
    if (path.empty()) return fail("the running executable is unknown");
    // Said here: the loader's own message would name the last of the file names it tried instead.
    if (std::error_code error; !std::filesystem::exists(path, error)) return fail("there is no such file");
    QLibrary library(QString::fromStdString(path.string()));
    if (!library.load()) return fail(library.errorString().toStdString());
    function_ = reinterpret_cast<void*>(library.resolve(entry_.c_str()));
    if (!function_) {
        library.unload();
        return fail("it has no " + entry_);
    }
    return function_;
}
