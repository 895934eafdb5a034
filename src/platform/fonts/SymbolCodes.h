#pragma once

#include <cstdint>
#include <string>

namespace lv {

// Whether a code is a symbol-font code as the office reports symbol characters
// (U+F000..U+F0FF: the font's own byte 0x00..0xFF in the private-use area).
inline bool IsSymbolCode(uint32_t code) {
    return code >= 0xF000 && code <= 0xF0FF;
}

// Whether symbol-font codes of a face are read with the Wingdings table (any face whose
// name starts with "Wingdings", in any case); every other face is read as Symbol.
bool IsWingdingsFace(const std::string& face);

// The Unicode character a symbol-font code stands for, for faces that have no symbol
// character map: the Wingdings family's table for a face named Wingdings, else the
// Symbol font's (U+F0B7 → U+2022 BULLET). 0 when the byte has no Unicode equivalent.
uint32_t SymbolCodeToUnicode(uint32_t code, const std::string& face);

}  // namespace lv
