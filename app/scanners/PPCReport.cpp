/*
 * Judges a report as PowerPC-only, using ReportText's case-ignoring searches.
 */
#include "PPCReport.h"

#include "ReportText.h"

bool PPCReport::Qualifies(std::string_view report)
{
    using ReportText::Contains;
    return !Contains(report, "i386") && (Contains(report, "ppc") || Contains(report, "powerpc"));
}
