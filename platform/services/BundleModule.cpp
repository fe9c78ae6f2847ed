#include "BundleModule.h"

#include "ExecutablePath.h"

#include "log/DebugLog.h"
#include "runtime/BundleLibrary.h"
#include "runtime/PluginSeal.h"

#include <optional>

#include <dlfcn.h>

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
    // Sealed as the plug-ins are: a damaged relocation passes every check of the file's form and
    // crashes the loader, so only the seal can tell. Without a readable seal the form is all there is.
    const std::optional<PluginSeal> seal = PluginSeal::Read(path.parent_path() / PluginSeal::kFileName);
    const PluginSeal::Record* record = seal ? seal->Find(file_) : nullptr;
    if (seal && !record) return fail("not in the bundle's seal");
    if (!seal) System::DebugLog(user_ + ": " + what_ + " checked without a seal: no readable seal beside it");
    // Resolved when first used, as the engine's libraries are many: what start-up never pays for.
    const BundleLibrary::Loaded library = BundleLibrary::Load(path, record, RTLD_LAZY | RTLD_LOCAL, entry_.c_str());
    if (!library.handle) return fail(library.error);
    function_ = library.entry;
    return function_;
}
