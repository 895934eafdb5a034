/*
 * Byte-level writes go through WriteBits, so they are byte-aligned only if the stream already is;
 * multi-byte values go low byte first.
 */
#include "compose/GlyphShapeWriter.h"

namespace lv {

void GlyphShapeWriter::WriteU16(uint32_t value) {
    WriteU8(value & 0xFF);
    WriteU8((value >> 8) & 0xFF);
}

void GlyphShapeWriter::WriteU32(uint32_t value) {
    WriteU16(value & 0xFFFF);
    WriteU16(value >> 16);
}

void GlyphShapeWriter::Align() {
    if (pendingBits_ > 0)
        WriteBits(8 - pendingBits_, 0);
}

void GlyphShapeWriter::Append(const GlyphShapeWriter& other) {
    // An aligned writer copies the bytes at once; otherwise each byte is shifted in through
    // WriteBits.
    if (pendingBits_ == 0) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return;
    }
    for (uint8_t b : other.bytes_)
        WriteU8(b);
}

bool GlyphShapeWriter::Save(std::FILE* file) const {
    return bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
}

}  // namespace lv
