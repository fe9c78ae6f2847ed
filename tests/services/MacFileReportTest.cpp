/*
 * Checks that MacFileReport::FromDebian rewrites Mach-O descriptions from the Debian file tool
 * into the layout the Mac one prints. The file kind comes first and the architecture last, with
 * "64-bit" kept in front. A universal binary becomes a header line plus one "(for architecture
 * …):\t" line per slice. Text that is not a recognised Mach-O description passes through with only
 * its trailing whitespace and newline trimmed.
 */
#include "services/MacFileReport.h"

#include <gtest/gtest.h>

namespace {

TEST(MacFileReportTest, DebianDescriptionsInTheMacLayout)
{
    const struct {
        const char* debian;
        // Subarchitectures collapse in descriptions: ppc_7400 becomes ppc, i486 becomes i386, and
        // x86_64_haswell becomes x86_64. In slice labels, ppc_7400 becomes ppc7400 and
        // x86_64_haswell becomes x86_64h. Flags and subarchitecture= tails are dropped, and an
        // unknown architecture=99 moves to the end. Slices split on \012 escapes or raw line
        // breaks.
        const char* mac;
    } cases[] = {
        {"Mach-O ppc executable", "Mach-O executable ppc"},
        {"Mach-O ppc_7400 executable", "Mach-O executable ppc"},
        {"Mach-O ppc64 executable", "Mach-O 64-bit executable ppc64"},
        {"Mach-O i386 bundle", "Mach-O bundle i386"},
        {"Mach-O i486 object", "Mach-O object i386"},
        {"Mach-O 64-bit x86_64 kext bundle", "Mach-O 64-bit kext bundle x86_64"},
        {"Mach-O 64-bit x86_64 executable, flags:<NOUNDEFS|DYLDLINK|TWOLEVEL|PIE>", "Mach-O 64-bit executable x86_64"},
        {"Mach-O 64-bit x86_64 dynamically linked shared library, flags:<NOUNDEFS>",
         "Mach-O 64-bit dynamically linked shared library x86_64"},
        {"Mach-O 64-bit x86_64_haswell subarchitecture=8 executable", "Mach-O 64-bit executable x86_64"},
        {"Mach-O architecture=99 executable", "Mach-O executable architecture=99"},
        {"Mach-O universal binary with 2 architectures: [ppc_7400:\\012- Mach-O ppc_7400 executable] [\\012- "
         "ppc64:\\012- "
         "Mach-O ppc64 executable]\n",
         "Mach-O universal binary with 2 architectures\n(for architecture ppc7400):\tMach-O executable ppc\n"
         "(for architecture ppc64):\tMach-O 64-bit executable ppc64"},
        {"Mach-O universal binary with 2 architectures: [i386:\\012- Mach-O i386 kext bundle] [\\012- x86_64:\\012- "
         "Mach-O 64-bit x86_64 kext bundle]",
         "Mach-O universal binary with 2 architectures\n(for architecture i386):\tMach-O kext bundle i386\n"
         "(for architecture x86_64):\tMach-O 64-bit kext bundle x86_64"},
        // Raw line breaks (file -r), a slice without a description, one whose header lies.
        {"Mach-O universal binary with 2 architectures: [ppc:\n- Mach-O ppc bundle] [\n- x86_64_haswell:\n- data]",
         "Mach-O universal binary with 2 architectures\n(for architecture ppc):\tMach-O bundle ppc\n"
         "(for architecture x86_64h):\tdata"},
        {"Mach-O universal binary with 2 architectures: [ppc] [\\012- x86_64:\\012- Mach-O 64-bit x86_64 executable]",
         "Mach-O universal binary with 2 architectures\n(for architecture ppc):\t\n"
         "(for architecture x86_64):\tMach-O 64-bit executable x86_64"},
        // Anything else stays as it is.
        {"POSIX shell script, ASCII text executable\n", "POSIX shell script, ASCII text executable"},
        {"empty", "empty"},
        {"", ""},
        {"Mach-O", "Mach-O"},
        {"Mach-O 64-bit ", "Mach-O 64-bit"},
        {"Mach-O universal binary with 3 architectures: [ppc:\\012- Mach-O ppc bundle",
         "Mach-O universal binary with 3 architectures\n(for architecture ppc):\tMach-O bundle ppc"},
    };
    // A universal binary cut short lists only the slices that are present, and a slice without a
    // description gets an empty one.
    for (const auto& c : cases) EXPECT_EQ(MacFileReport::FromDebian(c.debian), c.mac) << c.debian;
}

} // namespace
