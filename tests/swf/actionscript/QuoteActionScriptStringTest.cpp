/*
 * Checks that QuoteActionScriptString wraps text in double quotes and escapes double quotes,
 * backslashes, line breaks, tabs and other control bytes, while single quotes and UTF-8 letters
 * pass through unchanged.
 */
#include <gtest/gtest.h>

#include "swf/actionscript/ActionScript.h"

namespace lv::swf {
namespace {

TEST(QuoteActionScriptString, EscapesWhatCouldEndOrBendTheLiteral) {
    // The control bytes become \x escapes with two lowercase hex digits. In the last case every
    // inner quote is escaped, so the whole text stays inside one literal and no getURL call can
    // follow it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"it's", "\"it's\""},
        {"C:\\path\\file", "\"C:\\\\path\\\\file\""},
        {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\x01\\x1f\\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},
        {"\");getURL(\"javascript:x\");//", "\"\\\");getURL(\\\"javascript:x\\\");//\""},
    };
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(QuoteActionScriptString(text), quoted);
}

}  // namespace
}  // namespace lv::swf
