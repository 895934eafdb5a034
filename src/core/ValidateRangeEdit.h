#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lv {

// What checking one numeric edit field gave.
struct RangeEditResult {
    int32_t value = 0;     // the value stored into the field (clamped when a bound was taken)
    bool clamped = false;  // a bound was taken: the page sets its invalid-entry flag, shows
                           // `message`, puts `value` back into the edit and selects its text
    std::string message;   // the range message when clamped, else empty
};

// Reads the leading number of `text` (leading blanks and a sign allowed; text that does
// not start with a number gives 0; numbers too large for 32 bits saturate), clamps it to
// the inclusive bounds, and stores the result into `field`. The message reads
// "The value of NAME must be greater than LOWER and lesser than UPPER!".
RangeEditResult ValidateRangeEdit(std::string_view text, int32_t lower, int32_t upper,
                                  const std::string& displayName, int32_t& field);

// The leading-digits rule on its own.
int32_t LeadingNumber(std::string_view text);

}  // namespace lv
