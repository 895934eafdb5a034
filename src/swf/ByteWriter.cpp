#include "swf/ByteWriter.h"

namespace lv::swf {

void BitWriter::ub(int bits, uint32_t value) {
    // Feed at most 8 bits at a time so that the accumulator never overflows.
    while (bits > 0) {
        int take = bits > 8 ? 8 : bits;
        bits -= take;
        uint32_t chunk = (value >> bits) & ((1u << take) - 1);
        acc_ = (acc_ << take) | chunk;
        pending_ += take;
        if (pending_ >= 8) {
            pending_ -= 8;
            out_.push_back(static_cast<uint8_t>(acc_ >> pending_));
            acc_ &= (1u << pending_) - 1;
        }
    }
}

void BitWriter::flush() {
    if (pending_ > 0) {
        out_.push_back(static_cast<uint8_t>(acc_ << (8 - pending_)));
        acc_ = 0;
        pending_ = 0;
    }
}

int BitsUB(uint32_t value) {
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

int BitsSB(int32_t value) {
    if (value == 0)
        return 0;
    // Magnitude bits of the value (or of ~value for negatives), plus the sign bit.
    uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return BitsUB(magnitude) + 1;
}

}  // namespace lv::swf
