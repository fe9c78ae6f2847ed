/*
 * Sets up host access, then records the host version, using 0.0 when the version service is
 * missing, and announces the layout chosen from it. Only after that does it register the contents,
 * because the MyREALRegister functions read the recorded layout and version.
 */
#include "PluginMain.h"

#include "HostService.h"
#include "HostVersion.h"
#include "Registration.h"

void PluginMain(REALResolver resolver, const PluginContents& contents)
{
    UseHostResolver(resolver);
    const auto getVersion = HostService<HostServiceId::GetRBVersion>();
    RecordHostVersion(getVersion != nullptr ? getVersion() : 0.0);
    if (const auto announce = HostService<HostServiceId::RegisterPluginVersion>())
        announce(CurrentREALControlVersion());

    if (contents.globalMethod != nullptr)
        MyREALRegisterGlobalMethod(contents.globalMethod, contents.globalMethodModulePart);
    for (std::size_t i = 0; i < contents.classCount; ++i) MyREALRegisterClass(contents.classes[i]);
    if (contents.module != nullptr) MyREALRegisterModule(contents.module);
}
