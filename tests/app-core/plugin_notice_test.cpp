// The one German message at start-up about the app's plug-ins that did not load.
#include "core/PluginNotice.h"

#include <gtest/gtest.h>

namespace {

PluginHost::LoadResult Result(const char* file, bool loaded, const char* error = "")
{
    return {std::filesystem::path("/b/Contents/PlugIns") / file, loaded, error};
}

TEST(PluginNotice, NamesEachPlugInThatDidNotLoadAndWhatIsLost)
{
    EXPECT_FALSE(PluginNotice::Text({Result("Corvalin.so", true), Result("Halvoric.so", true), Result("Tormelin.so", true),
                                     Result("Extra.so", false, "not in the bundle's seal")}));

    const auto notice = PluginNotice::Text({Result("Halvoric.so", false, "libc++.so.1: cannot open shared object file"),
                                            Result("Tormelin.so", false, "damaged: 1000 bytes, sealed with 52000")});
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "Zelvanto läuft ohne diese Zusatzmodule weiter:\n\n"
                       "Corvalin fehlt: Die OpenCL-Tests laufen nicht; ihre Zeilen zeigen „?“ und kein Licht.\n"
                       "Tormelin ist beschädigt: Abstürze werden nicht gemeldet.\n"
                       "Halvoric lässt sich nicht laden: Unbehandelte C++-Ausnahmen werden nicht gemeldet.\n");
}

} // namespace
