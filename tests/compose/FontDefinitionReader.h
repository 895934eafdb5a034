#pragma once

// Reads a font-definition file field by field, as its layout table lists the fields, for
// the font tests. Independent of the writer: it knows only the layout.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lv::test {

struct FontDefinitionFile {
    std::string magic;
    uint8_t flags = 0;
    uint8_t language = 0;
    uint8_t nameLength = 0;
    std::string name;
    uint16_t glyphCount = 0;
    std::vector<uint32_t> offsets;  // from the start of the offset table
    uint32_t codeTableOffset = 0;
    std::vector<std::vector<uint8_t>> shapes;  // glyph i's bytes
    std::vector<uint16_t> codes;
    uint16_t ascent = 0, descent = 0, leading = 0;
    std::vector<int16_t> advances;
    struct Bounds {
        uint32_t nbits;
        int32_t xMin, xMax, yMin, yMax;
    };
    std::vector<Bounds> bounds;
    uint16_t kerningCount = 0;
    struct Kerning {
        uint16_t first, second;
        int16_t adjustment;
    };
    std::vector<Kerning> kerning;

    bool wideOffsets() const { return flags & 0x08; }
};

// Throws std::runtime_error when a field runs past the end, an offset points elsewhere
// than where the next field lies, or bytes are left over.
FontDefinitionFile ReadFontDefinition(const std::vector<uint8_t>& bytes);

// One decoded glyph shape record.
struct GlyphRecord {
    enum Kind { Style, Straight, Curved, End } kind = End;
    bool moveTo = false, fill1 = false;
    int moveBits = 0, numBits = 0;
    int32_t x = 0, y = 0;    // move
    int32_t dx = 0, dy = 0;  // straight, or curve control delta
    int32_t ax = 0, ay = 0;  // curve anchor delta
    bool vertical = false, general = false;
    int fillBits = 0, lineBits = 0;  // of the shape (on the first record)
};
// Decodes a glyph shape: NumFillBits, NumLineBits, records to the end record.
std::vector<GlyphRecord> DecodeGlyph(const std::vector<uint8_t>& shape);

}  // namespace lv::test
