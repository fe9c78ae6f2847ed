#pragma once

// Each companion family registers its classes and members.
namespace Companion {
void RegisterSystemInformation();
void RegisterDarwin();
void RegisterFolderItemExtensions();
void RegisterCoreFoundation();
void RegisterWorkspace();
void RegisterUpdater();
void RegisterWindowExtension();
void RegisterProcessGlobals();
} // namespace Companion
