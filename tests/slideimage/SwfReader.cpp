/*
 * Decodes an uncompressed SWF movie into the structures of SwfReader.h, and turns action bytecode
 * into text tokens. A private Reader walks a byte buffer little-endian and also reads
 * most-significant-bit-first bit fields. Every read goes through need(), which throws
 * std::runtime_error when it would pass the end. ParseSwf reads the header, then ReadTimeline
 * walks tags until End and hands placement, button, shape and sprite tags to small readers. Each
 * of those readers opens its own Reader on the tag body, and sprites recurse into ReadTimeline
 * with no movie.
 */
#include "SwfReader.h"

#include <cstring>
#include <stdexcept>

namespace lv::test {

namespace {

// Byte reads and bit reads share pos_: ubits pulls a whole byte into bitBuffer_, so byte reads
// after bits already start at the next byte, and align() makes the next bit read start on a fresh
// byte too.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t pos() const { return pos_; }
    size_t left() const { return size_ - pos_; }
    bool done() const { return pos_ >= size_; }

    uint8_t u8() {
        need(1);
        return data_[pos_++];
    }
    uint16_t u16() {
        need(2);
        // Little-endian: bytes 0x34 0x12 give 0x1234.
        uint16_t v = data_[pos_] | (data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        need(4);
        // The top byte is widened to uint32_t before the shift, since a promoted int shifted by 24
        // would overflow for bytes of 0x80 or more.
        uint32_t v = data_[pos_] | (data_[pos_ + 1] << 8) | (data_[pos_ + 2] << 16) |
                     (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::vector<uint8_t> bytes(size_t n) {
        need(n);
        std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    std::string cstring() {
        std::string s;
        // The terminating zero is consumed but not kept; a missing terminator throws from u8 at
        // the end of data.
        for (uint8_t c = u8(); c != 0; c = u8()) {
            s += static_cast<char>(c);
        }
        return s;
    }
    void skip(size_t n) {
        need(n);
        pos_ += n;
    }

    // Bit fields, most significant bit first; align() drops the rest of a byte.
    uint32_t ubits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (bitCount_ == 0) {
                bitBuffer_ = u8();
                bitCount_ = 8;
            }
            --bitCount_;
            // Takes the highest unread bit first, e.g. bitBuffer_ 0b10110000 with n = 3 gives
            // 0b101.
            v = (v << 1) | ((bitBuffer_ >> bitCount_) & 1);
        }
        return v;
    }
    int32_t sbits(int n) {
        if (n == 0) {
            return 0;
        }
        uint32_t v = ubits(n);
        // Sign-extends n bits: with n = 4, bits 1110 read as 14, the top bit is set, the upper
        // bits fill with ones and the result is -2; n = 0 returns early because 1u << -1 is
        // undefined.
        if (v & (1u << (n - 1))) {
            v |= ~0u << n;
        }
        return static_cast<int32_t>(v);
    }
    void align() { bitCount_ = 0; }

private:
    void need(size_t n) const {
        // Written as a comparison against size_ - pos_ so a huge n cannot wrap; pos_ never passes
        // size_, so the subtraction cannot underflow.
        if (n > size_ - pos_) {
            throw std::runtime_error("unexpected end of data at byte " + std::to_string(pos_));
        }
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint8_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

SwfRect ReadRect(Reader& r) {
    // A 5-bit width n, then four signed n-bit values in twips; n = 15 takes 65 bits, nine bytes
    // after the closing align.
    r.align();
    const int n = r.ubits(5);
    SwfRect rect;
    rect.xMin = r.sbits(n);
    rect.xMax = r.sbits(n);
    rect.yMin = r.sbits(n);
    rect.yMax = r.sbits(n);
    r.align();
    return rect;
}

void ReadMatrix(Reader& r, SwfPlacement& p) {
    r.align();
    // Scale and rotate/skew pairs appear only when their flag bit is set, otherwise the
    // SwfPlacement defaults stay; both are 16.16 fixed point, so 65536 reads as 1.0.
    if (r.ubits(1)) {
        const int n = r.ubits(5);
        p.scaleX = r.sbits(n) / 65536.0;
        p.scaleY = r.sbits(n) / 65536.0;
    }
    if (r.ubits(1)) {
        const int n = r.ubits(5);
        p.rotateSkew0 = r.sbits(n) / 65536.0;
        p.rotateSkew1 = r.sbits(n) / 65536.0;
    }
    // The translation is always present, in twips, twenty to a pixel: 200 becomes 10.0.
    const int n = r.ubits(5);
    p.tx = r.sbits(n) / 20.0;
    p.ty = r.sbits(n) / 20.0;
    r.align();
}

void SkipColorTransformWithAlpha(Reader& r) {
    r.align();
    // The colour transform is only skipped: each present term set holds four n-bit values, so both
    // sets with n = 8 discard 64 bits.
    const bool hasAdd = r.ubits(1), hasMult = r.ubits(1);
    const int n = r.ubits(4);
    r.ubits(n * 4 * (int(hasAdd) + int(hasMult)));
    r.align();
}

SwfPlacement ReadPlaceObject2(const std::vector<uint8_t>& body, int version, int frame) {
    Reader r(body.data(), body.size());
    SwfPlacement p;
    p.frame = frame;
    // Optional fields are read in flag-bit order; ratio (0x10) and name (0x20) are consumed but
    // not stored.
    const uint8_t flags = r.u8();
    p.depth = r.u16();
    p.move = flags & 0x01;
    if (flags & 0x02) {
        p.hasCharacter = true;
        p.characterId = r.u16();
    }
    if (flags & 0x04) {
        p.hasMatrix = true;
        ReadMatrix(r, p);
    }
    if (flags & 0x08) {
        SkipColorTransformWithAlpha(r);
    }
    if (flags & 0x10) {
        r.u16();
    }
    if (flags & 0x20) {
        r.cstring();
    }
    if (flags & 0x40) {
        p.clipDepth = r.u16();
    }
    if (flags & 0x80) {
        r.u16();  // reserved
        // Event flag fields are 32 bits from version 6 on and 16 bits before.
        const bool wide = version >= 6;
        wide ? r.u32() : r.u16();  // all event flags
        for (;;) {
            const uint32_t events = wide ? r.u32() : r.u16();
            // A zero event field ends the clip action records; otherwise a 32-bit byte count
            // precedes each record's actions.
            if (events == 0) {
                break;
            }
            const uint32_t size = r.u32();
            p.clipActions.push_back(SwfClipAction{events, r.bytes(size)});
        }
    }
    // The whole body must be consumed, so bytes beyond the flagged fields throw.
    if (!r.done()) {
        throw std::runtime_error("PlaceObject2 longer than its fields");
    }
    return p;
}

SwfButton ReadDefineButton2(const std::vector<uint8_t>& body) {
    Reader r(body.data(), body.size());
    SwfButton b;
    b.id = r.u16();
    r.u8();  // track as menu
    // Only whether this is zero matters: nonzero means condition actions follow the character
    // records.
    const uint16_t actionOffset = r.u16();
    for (;;) {
        // Records run until a zero flags byte; the low four bits are the states showing the
        // character, and depth, matrix and colour transform are read only to reach the next
        // record.
        const uint8_t flags = r.u8();
        if (flags == 0) {
            break;
        }
        SwfButtonRecord record;
        record.states = flags & 0x0F;
        record.characterId = r.u16();
        r.u16();  // depth
        SwfPlacement ignored;
        ReadMatrix(r, ignored);
        SkipColorTransformWithAlpha(r);
        b.records.push_back(record);
    }
    if (actionOffset != 0) {
        for (;;) {
            const uint16_t size = r.u16();
            const uint16_t condition = r.u16();
            // Size counts its own four header bytes, so 20 leaves 16 bytes of actions; a zero size
            // marks the last entry, which takes the rest of the body.
            const size_t length = size != 0 ? size - 4 : r.left();
            b.actions.push_back(SwfButtonAction{condition, r.bytes(length)});
            if (size == 0) {
                break;
            }
        }
    }
    return b;
}

void ReadTimeline(Reader& r, int version, SwfTimeline& timeline, SwfMovie* movie, bool* endLast) {
    // 0-based frame being built; it rises after each ShowFrame, so tags before the first one
    // belong to frame 0.
    int frame = 0;
    while (!r.done()) {
        // The header packs the code in its top 10 bits and the length in the low 6, with 0x3F
        // meaning a 32-bit length follows; 0x0040 is ShowFrame (code 1) with an empty body.
        const uint16_t head = r.u16();
        uint16_t code = head >> 6;
        uint32_t length = head & 0x3F;
        if (length == 0x3F) {
            length = r.u32();
        }
        SwfTag tag{code, r.bytes(length)};
        // Rewritten for each tag, so it ends true only when the last tag read was End.
        if (endLast) {
            *endLast = code == 0;
        }
        switch (code) {
            // End stops this timeline and leaves later bytes to the caller: ParseSwf rejects them,
            // a sprite's leftover is ignored.
            case 0:
                timeline.tags.push_back(std::move(tag));
                return;
            case 1:
                ++frame;
                ++timeline.frameCount;
                break;
            case 9:
                // Background and definitions are collected only at the top level; inside a sprite
                // movie is null and these tags land only in tags.
                if (movie) {
                    movie->hasBackground = true;
                    std::memcpy(movie->background, tag.body.data(), 3);
                }
                break;
            case 12:
                timeline.frameActions.push_back(tag.body);
                // frameActions and frameActionFrames grow together, so index i of both gives one
                // DoAction body and its frame.
                timeline.frameActionFrames.push_back(frame);
                break;
            case 21:
                if (movie) {
                    movie->jpegIds.push_back(tag.body[0] | (tag.body[1] << 8));
                }
                break;
            case 2:
            case 22:
            case 32:
                if (movie) {
                    // DefineShape, DefineShape2 and DefineShape3 all start with the id and bounds,
                    // which is all that is read.
                    Reader body(tag.body.data(), tag.body.size());
                    const uint16_t id = body.u16();
                    movie->shapeBounds.emplace_back(id, ReadRect(body));
                }
                break;
            case 26:
                timeline.placements.push_back(ReadPlaceObject2(tag.body, version, frame));
                break;
            case 28: {
                Reader body(tag.body.data(), tag.body.size());
                timeline.removals.push_back(SwfRemoval{frame, body.u16()});
                break;
            }
            case 34:
                if (movie) {
                    movie->buttons.push_back(ReadDefineButton2(tag.body));
                }
                break;
            case 39:
                if (movie) {
                    Reader body(tag.body.data(), tag.body.size());
                    SwfSprite sprite;
                    sprite.id = body.u16();
                    sprite.declaredFrames = body.u16();
                    // No movie and no end flag, so definitions inside the sprite are dropped and
                    // its frameCount comes from ShowFrame tags, not declaredFrames.
                    ReadTimeline(body, version, sprite.timeline, nullptr, nullptr);
                    movie->sprites.push_back(std::move(sprite));
                }
                break;
            default:
                break;
        }
        timeline.tags.push_back(std::move(tag));
    }
}

}  // namespace

SwfMovie ParseSwf(const std::vector<uint8_t>& bytes) {
    Reader r(bytes.data(), bytes.size());
    SwfMovie m;
    // Taken from up to three bytes before any check; input shorter than the 8-byte header then
    // throws as end of data.
    m.signature =
        std::string(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(3, bytes.size()));
    r.skip(3);
    m.version = r.u8();
    m.fileLength = r.u32();
    // fileLength is stored but not compared with the input size.
    if (m.signature != "FWS") {
        throw std::runtime_error("not an uncompressed SWF");
    }
    m.stage = ReadRect(r);
    m.rateRaw = r.u16();
    m.headerFrameCount = r.u16();
    ReadTimeline(r, m.version, m.timeline, &m, &m.endTagLast);
    if (!r.done()) {
        throw std::runtime_error("bytes after the End tag");
    }
    return m;
}

std::vector<SwfAction> DecodeActions(const std::vector<uint8_t>& bytes) {
    Reader r(bytes.data(), bytes.size());
    std::vector<SwfAction> out;
    while (!r.done()) {
        SwfAction a;
        a.code = r.u8();
        if (a.code == 0) {
            break;
        }
        // Codes below 0x80 carry no length or payload.
        if (a.code < 0x80) {
            out.push_back(a);
            continue;
        }
        const uint16_t length = r.u16();
        const size_t start = r.pos();
        // skip checks the whole payload is present, so the copy below stays inside bytes; the
        // separate Reader then throws if an entry overruns the payload.
        r.skip(length);
        const std::vector<uint8_t> payload(bytes.begin() + start, bytes.begin() + start + length);
        Reader p(payload.data(), payload.size());
        if (a.code == 0x96) {
            while (!p.done()) {
                const uint8_t type = p.u8();
                switch (type) {
                    case 0:
                        a.pushed.push_back("s:" + p.cstring());
                        break;
                    case 1: {
                        uint32_t raw = p.u32();
                        float f;
                        std::memcpy(&f, &raw, 4);
                        // Floats and doubles become whole numbers by truncation: 2.75 gives "d:2".
                        a.pushed.push_back("d:" + std::to_string(static_cast<long long>(f)));
                        break;
                    }
                    case 2:
                        a.pushed.push_back("null");
                        break;
                    case 3:
                        a.pushed.push_back("undefined");
                        break;
                    case 4:
                        a.pushed.push_back("r:" + std::to_string(p.u8()));
                        break;
                    case 5:
                        a.pushed.push_back("b:" + std::to_string(p.u8()));
                        break;
                    case 6: {
                        // Two 32-bit halves, high word first.
                        const uint64_t high = p.u32(), low = p.u32();
                        const uint64_t raw = (high << 32) | low;
                        double d;
                        std::memcpy(&d, &raw, 8);
                        a.pushed.push_back("d:" + std::to_string(static_cast<long long>(d)));
                        break;
                    }
                    case 7:
                        a.pushed.push_back("i:" + std::to_string(static_cast<int32_t>(p.u32())));
                        break;
                    case 8:
                        // Both constant-index widths produce the same "c:" token.
                        a.pushed.push_back("c:" + std::to_string(p.u8()));
                        break;
                    case 9:
                        a.pushed.push_back("c:" + std::to_string(p.u16()));
                        break;
                    default:
                        throw std::runtime_error("unknown push type");
                }
            }
        } else if (a.code == 0x88) {
            // ConstantPool: a 16-bit count, then that many zero-terminated strings.
            const uint16_t count = p.u16();
            for (int i = 0; i < count; ++i) {
                a.constants.push_back(p.cstring());
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<std::string> ActionWords(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> words;
    std::vector<std::string> pool;
    // A later ConstantPool replaces the pool, so each push resolves against the pool most recently
    // seen before it.
    for (const SwfAction& a : DecodeActions(bytes)) {
        if (!a.constants.empty()) {
            pool = a.constants;
        }
        for (const std::string& v : a.pushed) {
            // With pool {"a", "b"}, "c:1" becomes "s:b" while "c:5" stays "c:5".
            if (v.rfind("c:", 0) == 0) {
                const size_t index = std::stoul(v.substr(2));
                words.push_back(index < pool.size() ? "s:" + pool[index] : v);
            } else {
                words.push_back(v);
            }
        }
    }
    return words;
}

}  // namespace lv::test
