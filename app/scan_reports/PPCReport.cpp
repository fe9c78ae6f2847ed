/*
 * Judges a `file` report as PowerPC-only: PowerPC is named and 32-bit Intel is not.
 */
#include "PPCReport.h"

#include "runtime/TextToolkit.h"

bool PPCReport::Qualifies(std::string_view report)
{
    using Text::Contains;
    return !Contains(report, "i386") && (Contains(report, "ppc") || Contains(report, "powerpc"));
}
