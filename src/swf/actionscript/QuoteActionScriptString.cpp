/*
 * Wraps text in double quotes so it can be written as an ActionScript string literal. Quote,
 * backslash, newline, carriage return and tab get two-character escapes. Other bytes below 0x20,
 * and 0x7F, become \x with two lowercase hex digits, so byte 0x1B gives \x1b. Bytes from 0x80 up
 * pass through unchanged, which keeps multi-byte UTF-8 sequences whole.
 */
#include "swf/actionscript/ActionScript.h"

namespace lv::swf {

std::string QuoteActionScriptString(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        // Compared as unsigned so that bytes of 0x80 and above are not taken as negative, and so
        // as below 0x20, which would wrongly escape them.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    quoted += "\\x";
                    quoted += kHex[byte >> 4];
                    quoted += kHex[byte & 15];
                } else {
                    quoted += c;
                }
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace lv::swf
