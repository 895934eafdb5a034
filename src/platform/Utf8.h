#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lv {

// Header-only so that every library, the ActionScript compiler and its fuzz target
// included, can use it without linking anything.

// Appends a Unicode character (not a surrogate, at most U+10FFFF) as UTF-8.
inline void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads the UTF-8 character at `pos` into `code` and moves `pos` past it. Returns false,
// leaving `pos` unchanged, at the end of the text and where the bytes are not UTF-8: a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a
// value beyond U+10FFFF.
inline bool NextUtf8(std::string_view text, size_t& pos, uint32_t& code) {
    if (pos >= text.size())
        return false;
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;  // the smallest value this length may carry (no overlong forms)
    if (lead < 0x80) {
        code = lead;
        ++pos;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return false;  // a continuation byte, C0/C1 (always overlong), or F5 and above
    }
    if (text.size() - pos < length)
        return false;
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    code = value;
    pos += length;
    return true;
}

// Decodes the character that starts at text[i] and moves i past it. Bytes that are not
// UTF-8 give U+FFFD and move i by one, so that decoding always goes on.
inline uint32_t NextCodePoint(std::string_view text, size_t& i) {
    uint32_t code = 0;
    if (!NextUtf8(text, i, code)) {
        ++i;
        return 0xFFFD;
    }
    return code;
}

}  // namespace lv
