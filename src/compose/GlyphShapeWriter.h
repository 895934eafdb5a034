#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace lv {

// A byte buffer written bit by bit, most significant bit first: the glyph shapes and the
// body of a font-definition file.
class GlyphShapeWriter {
public:
    // The low `bits` bits of `value` (two's complement for negative values), 0..32 bits.
    // Inline: a glyph's shape is written a few bits at a time.
    void WriteBits(int bits, int32_t value) {
        if (bits <= 0)
            return;
        uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1);
        pending_ = (pending_ << bits) | (static_cast<uint32_t>(value) & mask);
        pendingBits_ += bits;
        if (pendingBits_ >= 8)
            FlushBytes();
    }
    // At a byte boundary: 8 bits; 16 bits little-endian (low byte first); 32 bits likewise.
    void WriteU8(uint32_t value) { WriteBits(8, static_cast<int32_t>(value & 0xFF)); }
    void WriteU16(uint32_t value);
    void WriteU32(uint32_t value);
    // Completes a partly written byte with zero bits.
    void Align();
    // Number of complete bytes.
    size_t Length() const { return bytes_.size(); }
    // Copies the complete bytes of another writer.
    void Append(const GlyphShapeWriter& other);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Writes the complete bytes to an open file; false when the write fails.
    bool Save(std::FILE* file) const;

private:
    // Moves the complete bytes of pending_ into bytes_.
    void FlushBytes() {
        while (pendingBits_ >= 8) {
            pendingBits_ -= 8;
            bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
        }
        pending_ &= (1ull << pendingBits_) - 1;
    }

    std::vector<uint8_t> bytes_;
    uint64_t pending_ = 0;  // bits not yet in a complete byte, right-aligned
    int pendingBits_ = 0;   // 0..7 between calls
};

// The signed bit count of a non-negative magnitude: 1 for 0, else one more than the bits
// of m (1 → 2, 1023 → 11, 1024 → 12), at most 32.
inline int SignedBitCount(uint32_t magnitude) {
    if (magnitude == 0)
        return 1;
    int length = 32 - __builtin_clz(magnitude);  // bits of m
    return length < 32 ? length + 1 : 32;
}

}  // namespace lv
