#pragma once

#include <cstdint>

namespace lv {

// A colour as the deck gives it: an RGB colour (Type 1) or a scheme colour (Type 2)
// resolved through the colour scheme current when it was read.
struct ColorInfo {
    int RGB = 0;          // 0x00BBGGRR (red in the low byte)
    int SchemeColor = 0;  // scheme index, set only when Type is 2
    int Type = 0;         // 1 RGB, 2 scheme, other values as the deck reports them
};

}  // namespace lv
