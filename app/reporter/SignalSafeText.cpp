/*
 * Splits the realtime clock's seconds into whole days, made a civil date by integer arithmetic
 * alone, and the seconds left in that day.
 */
#include "SignalSafeText.h"

#include <ctime>

namespace {

// The civil date of a day count since 1970-01-01 (H. Hinnant's days_from_civil, reversed).
void CivilDate(long days, long& year, long& month, long& day) noexcept
{
    // Years here begin in March, so January and February count toward the next year. Day 0 traces
    // as era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, shifted 10, giving 1970-01-01.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

UtcTime UtcTime::Now() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long seconds = static_cast<long>(now.tv_sec);
    // Rounds down for times before 1970: second -1 gives day -1 and inDay 86399, so 23:59:59.
    const long days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long inDay = seconds - days * 86400;
    UtcTime stamp{};
    CivilDate(days, stamp.year, stamp.month, stamp.day);
    stamp.hour = inDay / 3600;
    stamp.minute = inDay / 60 % 60;
    stamp.second = inDay % 60;
    return stamp;
}
