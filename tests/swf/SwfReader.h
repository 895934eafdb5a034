/*
 * Parses SWF bytes for the tests. ReadMovie reads the signature and version bytes directly, then
 * hands the rest to a BitReader for the file length, the bit-packed frame rectangle, the rate and
 * the frame count, and cuts what follows into tags with ReadTags. BitReader keeps one bit cursor
 * shared by its bit reads and its byte reads, and each byte read first rounds the cursor up to a
 * byte boundary. ReadRect and ReadMatrix realign after their bit-packed records so the next byte
 * field starts cleanly. Movie keeps each tag's code, header form and raw body, so tests can look
 * tags up by code.
 */
#pragma once

// A small SWF reader for the SWF library's own tests: the header, the tag list (with the
// header form each tag used) and bit fields. Not the writer's mirror for structure
// checks: the player tests parse movies with an independent reader.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lv::swf::test {

class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Bits are taken most significant first within each byte, shifting v left each time; for
    // example, byte 0xA0 read as ub(3) gives binary 101 = 5. A read that would cross size_ throws
    // at once rather than returning partial bits. Widths above 32 would lose the high bits of v.
    uint32_t ub(int bits) {
        uint32_t v = 0;
        for (int i = 0; i < bits; ++i) {
            if (pos_ / 8 >= size_)
                throw std::runtime_error("bit reader past the end");
            int bit = (data_[pos_ / 8] >> (7 - pos_ % 8)) & 1;
            v = (v << 1) | static_cast<uint32_t>(bit);
            ++pos_;
        }
        return v;
    }
    // Sign-extends a two's-complement field. With bits = 5, the raw value 11110 (30) has its top
    // bit set, so every higher bit is filled to give -2. A zero width reads as 0 and consumes
    // nothing, and a 32-bit value already carries its own sign.
    int32_t sb(int bits) {
        if (bits == 0)
            return 0;
        uint32_t v = ub(bits);
        if (bits < 32 && (v & (1u << (bits - 1))))
            v |= ~((1u << bits) - 1);
        return static_cast<int32_t>(v);
    }
    // Rounds up to the next multiple of 8, so a cursor already on a boundary stays put.
    void align() { pos_ = (pos_ + 7) / 8 * 8; }
    // A partly read byte counts as used, which is where align() would leave the cursor.
    size_t bytePos() const { return (pos_ + 7) / 8; }
    size_t bitPos() const { return pos_; }
    // Aligns first, so mixing ub() and u8() skips the rest of a partly read byte.
    uint8_t u8() {
        align();
        if (pos_ / 8 >= size_)
            throw std::runtime_error("byte reader past the end");
        uint8_t v = data_[pos_ / 8];
        pos_ += 8;
        return v;
    }
    // Little-endian: the first byte is the low one.
    uint16_t u16() {
        uint16_t lo = u8();
        return static_cast<uint16_t>(lo | u8() << 8);
    }
    uint32_t u32() {
        uint32_t lo = u16();
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    // Stops at a NUL, which is consumed but not stored. A missing NUL ends in the past-the-end
    // exception.
    std::string str() {
        std::string s;
        while (uint8_t c = u8())
            s.push_back(static_cast<char>(c));
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    // Position in bits from data_, not in bytes.
    size_t pos_ = 0;
};

struct Rect {
    int32_t xMin, xMax, yMin, yMax;
};

// One 5-bit width n serves all four coordinates, read in the order xMin, xMax, yMin, yMax.
inline Rect ReadRect(BitReader& r) {
    int n = static_cast<int>(r.ub(5));
    Rect rect{r.sb(n), r.sb(n), r.sb(n), r.sb(n)};
    r.align();
    return rect;
}

struct MatrixFields {
    bool hasScale = false, hasRotate = false;
    // 0x10000 is 1.0 in 16.16 fixed point, so a matrix without scale or rotation reads as the
    // identity.
    int32_t a = 0x10000, d = 0x10000, b = 0, c = 0, tx = 0, ty = 0;
};

// Scale and rotation each sit behind a one-bit flag and have their own 5-bit width. Translation is
// always present, with its own width.
inline MatrixFields ReadMatrix(BitReader& r) {
    MatrixFields m;
    m.hasScale = r.ub(1);
    if (m.hasScale) {
        int n = static_cast<int>(r.ub(5));
        m.a = r.sb(n);
        m.d = r.sb(n);
    }
    m.hasRotate = r.ub(1);
    if (m.hasRotate) {
        int n = static_cast<int>(r.ub(5));
        m.b = r.sb(n);
        m.c = r.sb(n);
    }
    int n = static_cast<int>(r.ub(5));
    m.tx = r.sb(n);
    m.ty = r.sb(n);
    r.align();
    return m;
}

struct TagInfo {
    uint16_t code = 0;
    bool longForm = false;
    std::vector<uint8_t> body;
};

// Reads tags until End (included) or the end of the data.
inline std::vector<TagInfo> ReadTags(const uint8_t* p, size_t size) {
    std::vector<TagInfo> tags;
    size_t i = 0;
    // Each header starts with a 16-bit little-endian word: the top 10 bits are the code and the
    // low 6 bits the length. For example, word 0x0040 gives code 1 and length 0.
    while (i + 2 <= size) {
        uint16_t word = static_cast<uint16_t>(p[i] | p[i + 1] << 8);
        i += 2;
        TagInfo t;
        t.code = word >> 6;
        uint32_t length = word & 0x3F;
        // A short length of 63 means a 32-bit little-endian length follows. longForm records this
        // so tests can see which header form was written, even for short bodies.
        if (length == 0x3F) {
            if (i + 4 > size)
                throw std::runtime_error("truncated long tag header");
            length = p[i] | p[i + 1] << 8 | p[i + 2] << 16 | static_cast<uint32_t>(p[i + 3]) << 24;
            i += 4;
            t.longForm = true;
        }
        if (i + length > size)
            throw std::runtime_error("tag body past the end");
        t.body.assign(p + i, p + i + length);
        i += length;
        // End (code 0) is kept in the list, and reading stops there even if bytes remain.
        bool end = t.code == 0;
        tags.push_back(std::move(t));
        if (end)
            break;
    }
    return tags;
}

struct Movie {
    std::string signature;
    int version = 0;
    uint32_t fileLength = 0;
    Rect frameSize{};
    uint16_t rate88 = 0;
    uint16_t frameCount = 0;
    std::vector<TagInfo> tags;

    // The pointers point into tags, so they stay valid only while this Movie's vector is neither
    // changed nor destroyed.
    std::vector<const TagInfo*> withCode(uint16_t code) const {
        std::vector<const TagInfo*> out;
        for (const auto& t : tags)
            if (t.code == code)
                out.push_back(&t);
        return out;
    }
    int count(uint16_t code) const { return static_cast<int>(withCode(code).size()); }
};

inline Movie ReadMovie(const std::vector<uint8_t>& bytes) {
    // Anything under 12 bytes is rejected here. Later shortfalls surface as BitReader's bounds
    // exceptions.
    if (bytes.size() < 12)
        throw std::runtime_error("too short for a SWF header");
    Movie m;
    // No decompression happens: bytes after the version are read as they stand.
    m.signature.assign(bytes.begin(), bytes.begin() + 3);
    m.version = bytes[3];
    BitReader r(bytes.data() + 4, bytes.size() - 4);
    m.fileLength = r.u32();
    m.frameSize = ReadRect(r);
    m.rate88 = r.u16();
    m.frameCount = r.u16();
    // The reader began at offset 4, so adding its byte position gives the first tag's absolute
    // offset.
    size_t at = 4 + r.bytePos();
    m.tags = ReadTags(bytes.data() + at, bytes.size() - at);
    return m;
}

}  // namespace lv::swf::test
