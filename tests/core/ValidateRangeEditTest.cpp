/*
 * Checks ValidateRangeEdit, which reads a field's text, clamps it into inclusive bounds, writes
 * the result into the caller's field and reports any clamping with a message, and LeadingNumber,
 * which reads an int32 from the start of a text.
 */
#include "core/ValidateRangeEdit.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

// One row: the text, its inclusive bounds and field name, then the expected value and message.
struct RangeCase {
    const char* text;
    int32_t lower, upper;
    const char* name;
    int32_t value;
    const char* message;  // "" when accepted silently
};

TEST(ValidateRangeEditTest, ClampsAndReportsOutsideTheInclusiveBounds) {
    const RangeCase cases[] = {
        {"5000", 16, 2048, "Width", 2048,
         "The value of Width must be greater than 16 and lesser than 2048!"},
        {"", 16, 2048, "Height", 16,
         "The value of Height must be greater than 16 and lesser than 2048!"},
        {"", 0, 100, "JPEG Quality", 0, ""},
        {"16", 16, 2048, "Width", 16, ""},
        {"2048", 16, 2048, "Width", 2048, ""},
        {"15", 16, 2048, "Width", 16,
         "The value of Width must be greater than 16 and lesser than 2048!"},
        {"2049", 16, 2048, "Height", 2048,
         "The value of Height must be greater than 16 and lesser than 2048!"},
        {"100", 0, 100, "JPEG Quality", 100, ""},
        {"101", 0, 100, "JPEG Quality", 100,
         "The value of JPEG Quality must be greater than 0 and lesser than 100!"},
        {"640px", 16, 2048, "Width", 640, ""},
        {"abc", 0, 100, "JPEG Quality", 0, ""},
        {"99999999999999999999", 16, 2048, "Width", 2048,
         "The value of Width must be greater than 16 and lesser than 2048!"},
        {"-20", 0, 100, "JPEG Quality", 0,
         "The value of JPEG Quality must be greater than 0 and lesser than 100!"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\" for " + c.name);
        // Preset to a value no row expects, so each row proves the field is written.
        int32_t field = -12345;
        const RangeEditResult r = ValidateRangeEdit(c.text, c.lower, c.upper, c.name, field);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(field, c.value);
        // clamped must be true exactly when a message is expected.
        EXPECT_EQ(r.clamped, c.message[0] != '\0');
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(ValidateRangeEditTest, LeadingNumberFollowsTheLeadingDigitsRule) {
    // Leading spaces and one sign are allowed, digits stop at the first non-digit, values saturate
    // at the int32 limits, and a sign followed by a space reads as 0; the minimum is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"x12", 0},
        {"  42", 42},
        {"+7", 7},
        {"-7", -7},
        {"12.9", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
        {"- 3", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(LeadingNumber(text), value) << "\"" << text << "\"";
    }
}

}  // namespace
}  // namespace lv
