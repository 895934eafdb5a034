#include "compose/GlyphShapeWriter.h"

namespace lv {

void GlyphShapeWriter::WriteBits(int bits, int32_t value) {
    if (bits <= 0)
        return;
    uint64_t mask = bits >= 32 ? 0xFFFFFFFFull : ((1ull << bits) - 1);
    pending_ = (pending_ << bits) | (static_cast<uint32_t>(value) & mask);
    pendingBits_ += bits;
    while (pendingBits_ >= 8) {
        pendingBits_ -= 8;
        bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
    }
    pending_ &= (1ull << pendingBits_) - 1;
}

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

int SignedBitCount(uint32_t magnitude) {
    int bits = 1;
    while (bits < 32 && (magnitude >> (bits - 1)) != 0)
        ++bits;
    return magnitude == 0 ? 1 : bits;
}

}  // namespace lv
