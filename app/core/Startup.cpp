/*
 * Runs the app's life in order: the toolkit, the plug-ins, then the entry table and the
 * application object with its menu bar and its About and update handlers. After that come the
 * windows and the open event, then the event loop, and last the finalisation that frees the
 * imprint text and the menu bar.
 */
#include "Startup.h"

#include "AboutWindow.h"
#include "App.h"
#include "Impressum2016.h"
#include "MenuBar1.h"

#include "entries/NSExceptionQXT.h"
#include "runtime/EntryTable.h"
#include "runtime/PluginHost.h"

namespace Startup {

int Main(int argc, char** argv)
{
    Application::InitialiseToolkit(argc, argv);
    PluginHost::LoadBundlePlugins();
    EarlyStartup();
    // WindowFirst creates the About window before the application's open event is raised.
    Open(OpenOrder::WindowFirst);
    const int exitCode = Application::RunEventLoop();
    Finalise();
    return exitCode;
}

void EarlyStartup()
{
    NSExceptionQXTClass::Register();
    EntryTable::Fill();
    auto app = std::make_shared<App>();
    app->SetMenuBar(MenuBar1::Get());
    Application::Register(app);
    App* self = app.get();
    app->AddMenuHandler("AppleAbout", [self] { return self->AppleAbout_Action(); });
    app->AddMenuHandler("AboutUpdate", [self] { return self->AboutUpdate_Action(); });
}

void Open(OpenOrder order)
{
    Application& app = App::Instance();
    if (order == OpenOrder::ApplicationFirst) app.RaiseOpen();
    LateStartup();
    if (order == OpenOrder::WindowFirst) app.RaiseOpen();
}

void LateStartup() { AboutWindow::Get(); }

void Finalise()
{
    Impressum2016Cache::Release();
    MenuBar1::Release();
}

} // namespace Startup
