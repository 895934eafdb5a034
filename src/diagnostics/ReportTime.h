#pragma once

#include <cstdint>

namespace lv::diagnostics {

// A calendar date and time of day.
struct CivilTime {
    int64_t year;
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};

// The calendar time of `seconds` after 1970-01-01 00:00:00 (the offset already added),
// computed without the C library so that it can run inside a signal handler.
CivilTime ToCivilTime(int64_t seconds);

// The local time zone's offset from UTC in seconds (east positive) right now. The crash
// report takes it once, at installation, since localtime() cannot run in a handler.
int64_t LocalUtcOffset();

}  // namespace lv::diagnostics
