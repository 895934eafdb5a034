#pragma once

#include <cstdint>

namespace lv::swf {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A Windows COLORREF 0x00BBGGRR (red in the low byte) as an opaque colour.
inline Rgba FromColorRef(uint32_t colorRef) {
    return Rgba{static_cast<uint8_t>(colorRef & 0xFF), static_cast<uint8_t>((colorRef >> 8) & 0xFF),
                static_cast<uint8_t>((colorRef >> 16) & 0xFF), 255};
}

}  // namespace lv::swf
