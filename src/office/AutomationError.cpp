/*
 * Builds AutomationError from a code and text; FormatErrorCode writes the code as 0x plus eight
 * zero-padded lowercase hex digits.
 */
#include "office/AutomationError.h"

#include <cstdio>

namespace lv::office {

AutomationError::AutomationError(ErrorCode code, const std::string& text)
    : std::runtime_error(text), code_(code) {}

std::string FormatErrorCode(uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(code));
    return text;
}

}  // namespace lv::office
