#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lv::swf {

// Little-endian byte fields (UI8, UI16, UI32, STRING) appended to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(&out) {}

    void u8(uint32_t v) { out_->push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void bytes(const uint8_t* data, size_t size) { out_->insert(out_->end(), data, data + size); }
    void bytes(const std::vector<uint8_t>& data) { bytes(data.data(), data.size()); }
    // A NUL-terminated string (UTF-8 bytes as given).
    void string(std::string_view s) {
        out_->insert(out_->end(), s.begin(), s.end());
        u8(0);
    }
    void patchU16(size_t at, uint32_t v) {
        (*out_)[at] = static_cast<uint8_t>(v & 0xFF);
        (*out_)[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    void patchU32(size_t at, uint32_t v) {
        patchU16(at, v & 0xFFFF);
        patchU16(at + 2, v >> 16);
    }
    size_t size() const { return out_->size(); }
    std::vector<uint8_t>& data() { return *out_; }

private:
    std::vector<uint8_t>* out_;
};

// Bit fields (UB, SB, FB), most significant bit first, appended to a byte vector. A
// partial last byte is padded with zeros by flush() (the SWF byte alignment).
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    ~BitWriter() { flush(); }
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // Unsigned field of `bits` bits (0..32).
    void ub(int bits, uint32_t value);
    // Signed field (two's complement) of `bits` bits.
    void sb(int bits, int32_t value) { ub(bits, static_cast<uint32_t>(value)); }
    // Fixed-point 16.16 field: the same bits as sb.
    void fb(int bits, int32_t value) { sb(bits, value); }
    // Pads the last byte with zeros.
    void flush();

private:
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;  // pending bits, right-aligned
    int pending_ = 0;   // 0..7
};

// Bits needed for a field holding the value.
int BitsUB(uint32_t value);
int BitsSB(int32_t value);  // including the sign bit; 0 for 0
inline int BitsFB(int32_t value) {
    return BitsSB(value);
}

}  // namespace lv::swf
