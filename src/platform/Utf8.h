#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lv {

// Decodes the UTF-8 character that starts at text[i] and moves i past it. A byte that
// does not start a well-formed sequence gives U+FFFD and moves i by one, so that
// decoding always goes on.
inline uint32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b = byte(i);
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    uint32_t code = length == 1   ? b
                    : length == 2 ? (b & 0x1F)
                    : length == 3 ? (b & 0x0F)
                                  : (b & 0x07);
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
        valid = (byte(i + k) & 0xC0) == 0x80;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (!valid) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return code;
}

}  // namespace lv
