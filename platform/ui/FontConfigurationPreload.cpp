#include "FontConfigurationPreload.h"

#include "services/ThreadSignalStack.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigurationPreload::FontConfigurationPreload()
{
    try {
        reader_ = std::thread([] {
            const ThreadSignalStack signalStack;
            FcInit();
        });
    } catch (const std::system_error&) {
        // No thread to spare: nothing is lost but the head start.
    }
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    if (reader_.joinable()) reader_.join();
}
