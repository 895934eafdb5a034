/*
 * Lays a FontDefinition out as the bytes of a font-definition file. One GlyphShapeWriter receives
 * the tag, flags, name, offset table, the shape stream copied whole, the code table, metrics,
 * advances, fixed glyph bounds and the kerning pairs whose codes are both drawn.
 * FontDefinitionName trims the name to what its single length byte can count.
 */
#include "compose/FontDefinition.h"

#include <algorithm>

namespace lv {

namespace {

// Each limit matches the count written before its data: one byte for the name length, 16 bits for
// the number of kerning pairs.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxKerningPairs = 65535;

uint16_t ClampU16(int v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 65535));
}

}  // namespace

std::string FontDefinitionName(const std::string& face) {
    if (face.size() <= kMaxNameBytes)
        return face;
    // face[255] is the first byte dropped; if it is a continuation byte, its character began
    // earlier, so the cut moves back to that lead byte. Example: a 3-byte character at bytes
    // 254..256 gives end 254.
    size_t end = kMaxNameBytes;
    // Step back over continuation bytes to the start of the character that would be cut.
    while (end > 0 && (static_cast<uint8_t>(face[end]) & 0xC0) == 0x80)
        --end;
    return face.substr(0, end);
}

std::vector<uint8_t> EncodeFontDefinition(const FontDefinition& font) {
    const size_t n = font.codes.size();
    // Pairs whose codes are not both drawn are dropped before they count toward the limit;
    // binary_search relies on codes being ascending.
    std::vector<KerningPair> kept;
    for (const KerningPair& pair : font.kerning) {
        if (kept.size() == kMaxKerningPairs)
            break;
        if (std::binary_search(font.codes.begin(), font.codes.end(), pair.first) &&
            std::binary_search(font.codes.begin(), font.codes.end(), pair.second))
            kept.push_back(pair);
    }

    // 16-bit offsets count from the offset table: the table (2N) and the code table
    // offset (2) come before the shapes.
    const bool wide = font.shapes.Length() + 2 * n + 2 > 0xFFFF;
    // Offsets are counted from the table's start, so each glyph offset is moved by the table's
    // size. Example: 3 glyphs with 16-bit offsets give 3×2 + 2 = 8, and glyph 0 at shape byte 0 is
    // written as 8.
    const uint32_t tableSize = static_cast<uint32_t>(wide ? 4 * n + 4 : 2 * n + 2);

    GlyphShapeWriter body;
    for (char c : {'f', 'd', 'b', ' '})
        body.WriteU8(static_cast<uint8_t>(c));
    uint32_t flags = 0x84;  // has layout, wide codes
    if (wide)
        flags |= 0x08;
    if (font.italic)
        flags |= 0x02;
    if (font.bold)
        flags |= 0x01;
    body.WriteU8(flags);
    body.WriteU8(0);  // language code
    std::string name = FontDefinitionName(font.name);
    body.WriteU8(static_cast<uint32_t>(name.size()));
    for (char c : name)
        body.WriteU8(static_cast<uint8_t>(c));
    body.WriteU16(static_cast<uint32_t>(n));
    // Every entry uses the one wide choice, so the table's written size equals tableSize.
    auto offset = [&](uint32_t v) {
        if (wide)
            body.WriteU32(v);
        else
            body.WriteU16(v);
    };
    for (size_t i = 0; i < n; ++i)
        offset(font.offsets[i] + tableSize);
    // The entry after the glyph offsets points at the code table, which follows the shapes.
    offset(static_cast<uint32_t>(font.shapes.Length()) + tableSize);
    // Only whole-byte fields come before this, so the body is aligned and the shapes land exactly
    // where the offsets point.
    body.Append(font.shapes);
    for (uint16_t code : font.codes)
        body.WriteU16(code);
    // A negative metric is written as 0, and one above 65535 is written as 65535.
    body.WriteU16(ClampU16(font.metrics.ascent));
    body.WriteU16(ClampU16(font.metrics.descent));
    body.WriteU16(ClampU16(font.metrics.externalLeading));
    // Advances keep their low 16 bits, so a negative advance is written in two's complement.
    for (size_t i = 0; i < n; ++i)
        body.WriteU16(static_cast<uint32_t>(font.advances[i]) & 0xFFFF);
    for (size_t i = 0; i < n; ++i) {
        // The same bounds for every glyph: 12-bit fields, -1023..1024 both ways.
        body.WriteBits(5, 12);
        body.WriteBits(12, -1023);
        body.WriteBits(12, 1024);
        body.WriteBits(12, -1023);
        body.WriteBits(12, 1024);
        body.Align();
    }
    body.WriteU16(static_cast<uint32_t>(kept.size()));
    for (const KerningPair& pair : kept) {
        body.WriteU16(pair.first);
        body.WriteU16(pair.second);
        body.WriteU16(static_cast<uint32_t>(pair.amount) & 0xFFFF);
    }

    return body.Bytes();
}

}  // namespace lv
