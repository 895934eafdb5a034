#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compose/GlyphShapeWriter.h"
#include "platform/fonts/FontFace.h"

namespace lv {

// Everything a font-definition file holds, before it is laid out.
struct FontDefinition {
    std::string name;  // face name, UTF-8
    bool bold = false, italic = false;
    std::vector<uint16_t> codes;    // ascending, no duplicates; glyph i draws codes[i]
    GlyphShapeWriter shapes;        // the glyph stream: one byte-aligned shape per glyph
    std::vector<uint32_t> offsets;  // glyph i starts at shapes byte offsets[i]
    std::vector<int> advances;      // per glyph, in em units
    FontMetrics metrics;
    std::vector<KerningPair> kerning;  // any pairs; only those among `codes` are written
};

// The name bytes a font-definition file keeps: at most 255, cut before a UTF-8 character
// that would not fit whole.
std::string FontDefinitionName(const std::string& face);

// The font-definition file's bytes: "fdb " and the body of a DefineFont2 record without
// its font id. Offsets are 16-bit while the glyph shapes and the offset table fit in
// 65535 bytes, else 32-bit with the wide-offsets flag (bit 3). At most the first 65535
// kept kerning pairs are written.
std::vector<uint8_t> EncodeFontDefinition(const FontDefinition& font);

}  // namespace lv
