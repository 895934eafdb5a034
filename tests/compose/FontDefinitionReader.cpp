/*
 * Parses a font-definition byte image into a FontDefinitionFile and decodes glyph shapes, throwing
 * std::runtime_error at the first violation. Bytes is a little-endian cursor for the header and
 * tables, and Bits reads big-endian bit fields for the bounds and shapes. ReadFontDefinition walks
 * the fields strictly in file order, using the offsets to cut out each glyph's bytes, and requires
 * the input to be used up exactly. DecodeGlyph then turns one of those byte vectors into records,
 * up to and including the end record.
 */
#include "FontDefinitionReader.h"

namespace lv::test {

namespace {

// Holds only a reference, so the vector must outlive the cursor; a read that would pass the end
// throws with the field name and leaves pos_ unchanged.
class Bytes {
public:
    explicit Bytes(const std::vector<uint8_t>& data) : data_(data) {}
    size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ == data_.size(); }
    uint8_t u8(const char* field) {
        if (pos_ >= data_.size())
            throw std::runtime_error(std::string("no room for ") + field);
        return data_[pos_++];
    }
    uint16_t u16(const char* field) {
        // The low byte is read in its own statement so the two reads happen in a fixed order; for
        // example, bytes 0x34 then 0x12 give 0x1234.
        uint16_t lo = u8(field);
        return static_cast<uint16_t>(lo | (u8(field) << 8));
    }
    uint32_t u32(const char* field) {
        uint32_t lo = u16(field);
        return lo | (static_cast<uint32_t>(u16(field)) << 16);
    }
    std::vector<uint8_t> take(size_t n, const char* field) {
        if (pos_ + n > data_.size())
            throw std::runtime_error(std::string("no room for ") + field);
        std::vector<uint8_t> out(data_.begin() + pos_, data_.begin() + pos_ + n);
        pos_ += n;
        return out;
    }

private:
    const std::vector<uint8_t>& data_;
    size_t pos_ = 0;
};

// Reads bit fields most significant bit first, running on across byte boundaries; pos_ counts
// bits, not bytes.
class Bits {
public:
    explicit Bits(const std::vector<uint8_t>& data) : data_(data) {}
    uint32_t ub(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ / 8 >= data_.size())
                throw std::runtime_error("glyph shape ends early");
            v = (v << 1) | ((data_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
            ++pos_;
        }
        return v;
    }
    int32_t sb(int n) {
        uint32_t v = ub(n);
        // Sign-extends an n-bit field: with n = 5 and v = 0b11110 (30), the top bit is set, so the
        // high bits are filled and the result is -2; n = 0 gives 0.
        if (n > 0 && n < 32 && (v >> (n - 1)) & 1)
            v |= ~0u << n;
        return static_cast<int32_t>(v);
    }
    // Counts a partly read byte as used: 13 bits give 2.
    size_t bytesUsed() const { return (pos_ + 7) / 8; }

private:
    const std::vector<uint8_t>& data_;
    size_t pos_ = 0;
};

}  // namespace

FontDefinitionFile ReadFontDefinition(const std::vector<uint8_t>& bytes) {
    FontDefinitionFile f;
    Bytes r(bytes);
    for (int i = 0; i < 4; ++i)
        f.magic += static_cast<char>(r.u8("magic"));
    f.flags = r.u8("flags");
    f.language = r.u8("language code");
    f.nameLength = r.u8("name length");
    for (int i = 0; i < f.nameLength; ++i)
        f.name += static_cast<char>(r.u8("name"));
    f.glyphCount = r.u16("glyph count");
    // Glyph offsets and the code table offset are measured from this position.
    size_t tableStart = r.pos();
    for (int i = 0; i < f.glyphCount; ++i)
        f.offsets.push_back(f.wideOffsets() ? r.u32("offset table") : r.u16("offset table"));
    f.codeTableOffset = f.wideOffsets() ? r.u32("code table offset") : r.u16("code table offset");
    size_t shapesStart = r.pos();
    // The first glyph starts right after the offset table and the code-table-offset field; with 3
    // glyphs and narrow offsets it must be 3*2 + 2 = 8.
    if (f.glyphCount > 0 && f.offsets[0] != shapesStart - tableStart)
        throw std::runtime_error("the first glyph does not follow the offset table");
    for (int i = 0; i < f.glyphCount; ++i) {
        // Each glyph runs to the next glyph's offset, and the last one runs to the code table.
        uint32_t end = i + 1 < f.glyphCount ? f.offsets[i + 1] : f.codeTableOffset;
        if (end < f.offsets[i])
            throw std::runtime_error("glyph offsets descend");
        // The check above keeps this unsigned subtraction from wrapping.
        f.shapes.push_back(r.take(end - f.offsets[i], "glyph shapes"));
    }
    // Ensures that the shapes fill the gap up to the code table exactly.
    if (r.pos() - tableStart != f.codeTableOffset)
        throw std::runtime_error("the code table offset does not point past the shapes");
    for (int i = 0; i < f.glyphCount; ++i)
        f.codes.push_back(r.u16("code table"));
    f.ascent = r.u16("ascent");
    f.descent = r.u16("descent");
    f.leading = r.u16("leading");
    for (int i = 0; i < f.glyphCount; ++i)
        f.advances.push_back(static_cast<int16_t>(r.u16("advance table")));
    for (int i = 0; i < f.glyphCount; ++i) {
        // Each bounds entry is a fixed 7 bytes (56 bits). With 5 + 4n bits needed, n is at most
        // 12, because 13 would need 57 bits and throw. Bits left over in the 7 bytes are ignored.
        std::vector<uint8_t> seven = r.take(7, "bounds table");
        Bits b(seven);
        FontDefinitionFile::Bounds box;
        box.nbits = b.ub(5);
        int n = static_cast<int>(box.nbits);
        box.xMin = b.sb(n);
        box.xMax = b.sb(n);
        box.yMin = b.sb(n);
        box.yMax = b.sb(n);
        f.bounds.push_back(box);
    }
    f.kerningCount = r.u16("kerning count");
    for (int i = 0; i < f.kerningCount; ++i) {
        FontDefinitionFile::Kerning k;
        k.first = r.u16("kerning first code");
        k.second = r.u16("kerning second code");
        k.adjustment = static_cast<int16_t>(r.u16("kerning adjustment"));
        f.kerning.push_back(k);
    }
    // Trailing bytes are rejected as well as missing ones.
    if (!r.atEnd())
        throw std::runtime_error("bytes follow the kerning records");
    return f;
}

std::vector<GlyphRecord> DecodeGlyph(const std::vector<uint8_t>& shape) {
    std::vector<GlyphRecord> out;
    Bits b(shape);
    // Read once per shape and copied into every record.
    int fillBits = static_cast<int>(b.ub(4));
    int lineBits = static_cast<int>(b.ub(4));
    for (;;) {
        GlyphRecord rec;
        rec.fillBits = fillBits;
        rec.lineBits = lineBits;
        // A leading 0 marks a style or end record, and five zero flag bits mark the end record.
        if (b.ub(1) == 0) {
            uint32_t flags = b.ub(5);
            if (flags == 0) {
                rec.kind = GlyphRecord::End;
                out.push_back(rec);
                break;
            }
            rec.kind = GlyphRecord::Style;
            if (flags & 0x10)
                throw std::runtime_error("new styles in a glyph");
            if (flags & 0x08)
                throw std::runtime_error("line style in a glyph");
            rec.moveTo = flags & 0x01;
            if (rec.moveTo) {
                rec.moveBits = static_cast<int>(b.ub(5));
                rec.x = b.sb(rec.moveBits);
                rec.y = b.sb(rec.moveBits);
            }
            if (flags & 0x02)
                b.ub(fillBits);  // fill style 0
            if (flags & 0x04)
                rec.fill1 = b.ub(fillBits) == 1;
        } else if (b.ub(1) == 1) {
            rec.kind = GlyphRecord::Straight;
            // Four bits plus 2 give field widths from 2 to 17.
            rec.numBits = static_cast<int>(b.ub(4)) + 2;
            rec.general = b.ub(1) == 1;
            if (rec.general) {
                rec.dx = b.sb(rec.numBits);
                rec.dy = b.sb(rec.numBits);
            } else {
                rec.vertical = b.ub(1) == 1;
                (rec.vertical ? rec.dy : rec.dx) = b.sb(rec.numBits);
            }
        } else {
            rec.kind = GlyphRecord::Curved;
            rec.numBits = static_cast<int>(b.ub(4)) + 2;
            rec.dx = b.sb(rec.numBits);
            rec.dy = b.sb(rec.numBits);
            rec.ax = b.sb(rec.numBits);
            rec.ay = b.sb(rec.numBits);
        }
        out.push_back(rec);
    }
    // Only padding within the last byte may follow the end record.
    if (b.bytesUsed() != shape.size())
        throw std::runtime_error("bytes follow the end record");
    return out;
}

}  // namespace lv::test
