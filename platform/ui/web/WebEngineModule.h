#pragma once

#include "WebEngineView.h"

#include <filesystem>

// The web engine module of the running bundle (Contents/Frameworks), loaded the first time a viewer
// is made and kept for the rest of the process.
namespace WebEngineModule {

std::filesystem::path Path();

// The module's view factory; nullptr when the module is missing or broken. Why goes to the debug
// log; the next call tries again.
WebEngine::CreateViewFunction Factory();

} // namespace WebEngineModule
