#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lv {

// The names a glyph drawing a symbol-font code (U+F000..U+F0FF) may carry in a font that
// names its glyphs, most specific first: for a Symbol-like face the Symbol font's own
// name for the byte (0xB7 "bullet", 0x61 "alpha"), then the Adobe glyph-list name of
// the code's Unicode equivalent where it has one, then "uniXXXX". Empty when the code has
// no Unicode equivalent and no Symbol name. `face` is the name the deck asked for, as
// for SymbolCodeToUnicode.
std::vector<std::string> SymbolGlyphNames(uint32_t code, const std::string& face);

}  // namespace lv
