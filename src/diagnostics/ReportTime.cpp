/*
 * Converts a second count to calendar fields with plain integer arithmetic, and reads the current
 * local UTC offset from the C library.
 */
#include "diagnostics/ReportTime.h"

#include <ctime>

namespace lv::diagnostics {

CivilTime ToCivilTime(int64_t seconds) {
    int64_t days = seconds / 86400;
    // Division truncates toward zero, so -1 first gives days 0 and rest -1. The fix-up turns that
    // into day -1 at 23:59:59.
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to year, month, day in the proleptic Gregorian calendar,
    // counting eras of 400 years that begin on 1 March.
    int64_t z = days + 719468;
    // Example: seconds 0 gives z 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
    // monthIndex 10. That yields day 1, month 1 and year 369 + 1600 + 1 = 1970.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
    CivilTime t;
    t.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t LocalUtcOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If localtime_r fails, the offset is taken as 0, which means the report shows UTC.
    if (!localtime_r(&now, &local))
        return 0;
    return local.tm_gmtoff;
}

}  // namespace lv::diagnostics
