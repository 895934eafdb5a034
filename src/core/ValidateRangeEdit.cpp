/*
 * Turns the text of a numeric edit field into a value within inclusive bounds and stores it into
 * the caller's field. LeadingNumber parses the leading integer, and ValidateRangeEdit clamps it
 * and builds the range message shown on a clamp.
 */
#include "core/ValidateRangeEdit.h"

#include <cstdio>
#include <limits>

namespace lv {

int32_t LeadingNumber(std::string_view text) {
    size_t i = 0;
    // Blanks are the space and the control characters from tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing past the 32-bit range, so a long run of
    // digits saturates instead of overflowing.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is 2^31 rather than 2^31-1, so a negative run negates to exactly INT32_MIN:
        // "-99999999999" gives -2147483648, while "99999999999" is lowered to 2147483647 below.
        if (value > limit) {
            value = limit;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        value = std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

RangeEditResult ValidateRangeEdit(std::string_view text, int32_t lower, int32_t upper,
                                  const std::string& displayName, int32_t& field) {
    RangeEditResult result;
    result.value = LeadingNumber(text);
    // A value equal to a bound is accepted and leaves clamped false.
    if (result.value < lower) {
        result.value = lower;
        result.clamped = true;
    } else if (result.value > upper) {
        result.value = upper;
        result.clamped = true;
    }
    if (result.clamped) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " must be greater than %d and lesser than %d!",
                      static_cast<int>(lower), static_cast<int>(upper));
        result.message = "The value of " + displayName + buffer;
    }
    field = result.value;
    return result;
}

}  // namespace lv
