// The one German message at start-up about the app's plug-ins that did not load.
#include "core/PluginNotice.h"

#include <gtest/gtest.h>

namespace {

PluginHost::LoadResult Result(const char* file, PluginFailure failure, const char* error = "")
{
    return {std::filesystem::path("/b/Contents/PlugIns") / file, failure, error};
}

TEST(PluginNotice, NamesEachPlugInThatDidNotLoadAndWhatIsLost)
{
    EXPECT_FALSE(
        PluginNotice::Text({Result("Corvalin.so", PluginFailure::None), Result("Halvoric.so", PluginFailure::None),
                            Result("Tormelin.so", PluginFailure::None),
                            Result("Extra.so", PluginFailure::NotInSeal, "not in the bundle's seal")}));

    const auto notice = PluginNotice::Text(
        {Result("Halvoric.so", PluginFailure::NotLoadable, "libc++.so.1: cannot open shared object file"),
         Result("Tormelin.so", PluginFailure::Damaged, "damaged: 1000 bytes, sealed with 52000")});
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, "Zelvanto läuft ohne diese Zusatzmodule weiter:\n\n"
                       "Corvalin fehlt: Die OpenCL-Tests laufen nicht; ihre Zeilen zeigen „?“ und kein Licht.\n"
                       "Tormelin ist beschädigt: Abstürze werden nicht gemeldet.\n"
                       "Halvoric lässt sich nicht laden: Unbehandelte C++-Ausnahmen werden nicht gemeldet.\n");
}

// The notice follows the kind of failure the host found; the log's text, whatever it says, does not
// change it (here each text reads as another kind's would).
TEST(PluginNotice, SaysWhatTheFailureKindIsNotWhatTheLogTextSays)
{
    struct Case {
        PluginFailure failure;
        const char* error;
        const char* line;
    };
    const Case cases[] = {
        {PluginFailure::Missing, "damaged: 0 bytes", "Tormelin fehlt: "},
        {PluginFailure::Damaged, "missing", "Tormelin ist beschädigt: "},
        {PluginFailure::Damaged, "", "Tormelin ist beschädigt: "},
        {PluginFailure::NotInSeal, "missing", "Tormelin lässt sich nicht laden: "},
        {PluginFailure::NotLoadable, "damaged: its content differs from the seal", "Tormelin lässt sich nicht laden: "},
        {PluginFailure::NoEntryPoint, "missing", "Tormelin lässt sich nicht laden: "},
    };
    for (const Case& c : cases) {
        const auto notice =
            PluginNotice::Text({Result("Corvalin.so", PluginFailure::None), Result("Halvoric.so", PluginFailure::None),
                                Result("Tormelin.so", c.failure, c.error)});
        ASSERT_TRUE(notice) << c.line;
        EXPECT_EQ(*notice, std::string("Zelvanto läuft ohne diese Zusatzmodule weiter:\n\n") + c.line +
                               "Abstürze werden nicht gemeldet.\n")
            << c.error;
    }
}

} // namespace
