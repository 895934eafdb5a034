/*
 * Checks ToCivilTime, which splits signed seconds since 1970 into a UTC date and time, against the
 * C library's gmtime_r. Also checks that LocalUtcOffset follows the TZ variable.
 */
#include "diagnostics/ReportTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace lv::diagnostics {
namespace {

// gmtime_r counts years from 1900 and months from 0, so both are shifted before comparing.
void ExpectLikeGmtime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm expected{};
    ASSERT_TRUE(gmtime_r(&t, &expected));
    CivilTime got = ToCivilTime(seconds);
    EXPECT_EQ(got.year, expected.tm_year + 1900) << seconds;
    EXPECT_EQ(got.month, expected.tm_mon + 1) << seconds;
    EXPECT_EQ(got.day, expected.tm_mday) << seconds;
    EXPECT_EQ(got.hour, expected.tm_hour) << seconds;
    EXPECT_EQ(got.minute, expected.tm_min) << seconds;
    EXPECT_EQ(got.second, expected.tm_sec) << seconds;
}

TEST(ReportTime, ToCivilTimeAgreesWithGmtime) {
    // Leap days, century years, the 2038 boundary, and times before 1970.
    const int64_t fixed[] = {0,          -1,         59,          86399,
                             86400,      951782400,  951868799,   978307200,
                             1709164800, 2147483647, 2147483648,  4107542400,
                             4102444799, -86401,     -2208988800, 253402300799};
    for (int64_t seconds : fixed)
        ExpectLikeGmtime(seconds);
    // Every 1 day, 7 hours, 13 minutes and 37 seconds across three centuries.
    for (int64_t seconds = -2208988800; seconds < 7258118400; seconds += 112417) {
        ExpectLikeGmtime(seconds);
    }
}

TEST(ReportTime, LocalUtcOffsetFollowsTz) {
    const char* saved = std::getenv("TZ");
    std::string restore = saved ? saved : "";
    // POSIX TZ signs are inverted: "UTC-5:30" is five and a half hours ahead of UTC, a positive
    // offset.
    setenv("TZ", "UTC-5:30", 1);
    // tzset makes the C library reread TZ; without it the change would not be seen.
    tzset();
    EXPECT_EQ(LocalUtcOffset(), 5 * 3600 + 30 * 60);
    setenv("TZ", "UTC+3", 1);
    tzset();
    EXPECT_EQ(LocalUtcOffset(), -3 * 3600);
    // TZ is put back, or removed if it was unset, so later tests see the original zone.
    if (saved) {
        setenv("TZ", restore.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace lv::diagnostics
