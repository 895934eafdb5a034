/*
 * Turns text into a JSON string literal in one pass over its bytes: quotes, backslashes and
 * control characters are escaped, each well-formed UTF-8 sequence is copied as it is, and each
 * byte that begins no well-formed sequence is replaced alone.
 */
#include "service/JsonText.h"

#include <cstdio>

namespace lv {
namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4, and a
    // continuation byte such as 0xA9 gives 0.
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (size_t length = Utf8Length(text, i); length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        } else if (length == 0) {
            // One U+FFFD per bad byte: a lone 0xC3 at the end of the text is replaced, and the
            // loop moves on by one byte.
            out += "\\ufffd";
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

}  // namespace lv
