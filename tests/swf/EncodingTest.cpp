// Bit-level encoders: bit fields, RECT, MATRIX, CXFORM, tag headers and shape records,
// against byte vectors worked out by hand from the SWF file format specification.

#include <gtest/gtest.h>

#include "SwfReader.h"
#include "swf/ByteWriter.h"
#include "swf/Records.h"
#include "swf/ShapeRecords.h"
#include "swf/Tags.h"

namespace lv::swf {
namespace {

using Bytes = std::vector<uint8_t>;

// Bit counts are the smallest field widths: a signed count keeps one sign bit, so 1 needs 2 bits
// while -1 fits in 1, and 0 needs none. 1.0 in 16.16 is 0x10000, which is 17 magnitude bits plus
// the sign, hence 18.
TEST(BitFields, BitCounts) {
    EXPECT_EQ(BitsUB(0), 0);
    EXPECT_EQ(BitsUB(1), 1);
    EXPECT_EQ(BitsUB(255), 8);
    EXPECT_EQ(BitsUB(256), 9);
    EXPECT_EQ(BitsUB(0xFFFFFFFFu), 32);
    EXPECT_EQ(BitsSB(0), 0);
    EXPECT_EQ(BitsSB(1), 2);
    EXPECT_EQ(BitsSB(-1), 1);
    EXPECT_EQ(BitsSB(-2), 2);
    EXPECT_EQ(BitsSB(127), 8);
    EXPECT_EQ(BitsSB(-128), 8);
    EXPECT_EQ(BitsSB(128), 9);
    EXPECT_EQ(BitsSB(-129), 9);
    EXPECT_EQ(BitsFB(0x10000), 18);  // 1.0 in 16.16
}

// Fields go out back to back with no byte alignment between them. The writer is scoped so that its
// end writes the last partial byte before the comparison.
TEST(BitFields, UnsignedSignedAndFixedFieldsPackMostSignificantBitFirst) {
    Bytes out;
    {
        BitWriter bits(out);
        bits.ub(5, 0b10101);
        // -3 in four bits is 16 - 3 = 13.
        bits.sb(4, -3);        // 1101
        bits.fb(18, 0x10000);  // 01 0000 0000 0000 0000
        bits.ub(1, 1);
    }  // flushed: padded with zeros
    // 10101 1101 010000000000000000 1 -> 10101110 10100000 00000000 0001(0000)
    EXPECT_EQ(out, (Bytes{0xAE, 0xA0, 0x00, 0x10}));
}

TEST(BitFields, ThirtyTwoBitFieldAndAlignment) {
    Bytes out;
    {
        BitWriter bits(out);
        bits.ub(3, 0b111);
        // flush pads the three bits to a whole byte, 11100000 = 0xE0. The 32-bit field then starts
        // on a boundary and comes out most significant byte first, unlike ByteWriter's whole-byte
        // values.
        bits.flush();
        bits.ub(32, 0x12345678);
    }
    EXPECT_EQ(out, (Bytes{0xE0, 0x12, 0x34, 0x56, 0x78}));
}

// Whole-byte values are little-endian, and string ends with a zero byte, giving nine bytes in all.
TEST(BitFields, ByteWriterIsLittleEndian) {
    Bytes out;
    ByteWriter w(out);
    w.u8(0x01);
    w.u16(0x0302);
    w.u32(0x07060504);
    w.string("A");
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 7, 'A', 0}));
}

// 550 px is 11000 twips, which is 14 bits plus the sign, so Nbits is 15 (01111) and the first byte
// is 01111 000 = 0x78.
TEST(Rect, StageOf550By400MatchesTheSpecificationsHeaderExample) {
    // SWF 19, "The SWF header": FrameSize 0x78 00 05 5F 00 00 0F A0 00 for 550 x 400 px.
    Bytes out;
    WriteRect(out, Rect{0, 550 * 20, 0, 400 * 20});
    EXPECT_EQ(out, (Bytes{0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}));
}

// Nbits comes from the widest of the four fields. Here 2 needs 3 signed bits, and -1, 1, -2, 2
// become 111, 001, 110, 010 in xMin, xMax, yMin, yMax order.
TEST(Rect, EmptyAndNegativeRectangles) {
    Bytes out;
    WriteRect(out, Rect{});
    EXPECT_EQ(out, (Bytes{0x00}));  // Nbits 0, no fields
    out.clear();
    WriteRect(out, Rect{-1, 1, -2, 2});
    // Nbits 3: 00011 111 001 110 010 -> 00011111 00111001 0(0000000)
    EXPECT_EQ(out, (Bytes{0x1F, 0x39, 0x00}));
}

TEST(Matrix, IdentityIsOneByte) {
    Bytes out;
    WriteMatrix(out, Matrix{});
    EXPECT_EQ(out, (Bytes{0x00}));  // HasScale 0, HasRotate 0, NTranslateBits 0
}

// tx and ty are given in pixels and written in twips, twenty to the pixel. 200 needs 9 signed
// bits, and -20 in 9 bits is 512 - 20 = 492.
TEST(Matrix, TranslationIsInTwips) {
    Bytes out;
    Matrix m;
    m.tx = 10;  // units: 200 twips
    m.ty = -1;  // -20 twips
    WriteMatrix(out, m);
    // 0 0 01001 (9 bits) 011001000 111101100 -> 00010010 11001000 11110110 0(0000000)
    EXPECT_EQ(out, (Bytes{0x12, 0xC8, 0xF6, 0x00}));
    test::BitReader r(out.data(), out.size());
    auto f = test::ReadMatrix(r);
    EXPECT_FALSE(f.hasScale);
    EXPECT_FALSE(f.hasRotate);
    EXPECT_EQ(f.tx, 200);
    EXPECT_EQ(f.ty, -20);
}

// 2.0 is 0x20000, which is 18 magnitude bits plus the sign, so both scale fields take 19 bits.
// With no translation, NTranslateBits is 0.
TEST(Matrix, ScaleUsesSixteenDotSixteenFixedPoint) {
    Bytes out;
    Matrix m;
    m.a = 2;
    m.d = 0.5;
    WriteMatrix(out, m);
    test::BitReader r(out.data(), out.size());
    auto f = test::ReadMatrix(r);
    EXPECT_TRUE(f.hasScale);
    EXPECT_FALSE(f.hasRotate);
    EXPECT_EQ(f.a, 0x20000);
    EXPECT_EQ(f.d, 0x8000);
    EXPECT_EQ(f.tx, 0);
    // 1 10011 (19 bits) 0100000000000000000 0001000000000000000 0 00000
    EXPECT_EQ(out, (Bytes{0xCD, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}));
}

// WriteMatrixFixed takes raw 16.16 values. a and d of zero differ from the identity scale, so the
// scale fields are still written, as zeros.
TEST(Matrix, RotationFieldsAreRotateSkew0ThenRotateSkew1) {
    Bytes out;
    WriteMatrixFixed(out, 0, -0x10000, 0x10000, 0, 0, 0);  // a quarter turn
    test::BitReader r(out.data(), out.size());
    auto f = test::ReadMatrix(r);
    EXPECT_TRUE(f.hasScale);  // a = d = 0 differ from 1
    EXPECT_EQ(f.a, 0);
    EXPECT_EQ(f.d, 0);
    EXPECT_TRUE(f.hasRotate);
    EXPECT_EQ(f.b, -0x10000);
    EXPECT_EQ(f.c, 0x10000);
}

// With only alpha halved, the red, green and blue multipliers go out as 256 (1.0 in 8.8). That
// value needs 9 bits plus the sign, so Nbits is 10.
TEST(ColorTransform, IdentityHasNoTermsAndAddTermsComeFirst) {
    Bytes out;
    WriteCxformWithAlpha(out, ColorTransform{});
    EXPECT_EQ(out, (Bytes{0x00}));  // HasAddTerms 0, HasMultTerms 0, Nbits 0
    out.clear();
    ColorTransform cx;
    cx.aMul = 128;  // half alpha: 8.8 fixed
    WriteCxformWithAlpha(out, cx);
    // 0 1 1010 (10 bits) 0100000000 x3, 0010000000
    EXPECT_EQ(out, (Bytes{0x69, 0x00, 0x40, 0x10, 0x02, 0x00}));
}

// The short header is code << 6 | length, written low byte first: SetBackgroundColor 9 with length
// 3 gives 0x240 | 3 = 0x0243. A length field of 0x3F marks the long form, which is followed by a
// 32-bit length.
TEST(TagHeader, ShortAndLongForms) {
    Bytes out;
    WriteTagHeader(out, Tag::ShowFrame, 0);
    EXPECT_EQ(out, (Bytes{0x40, 0x00}));
    out.clear();
    WriteTagHeader(out, Tag::SetBackgroundColor, 3);
    EXPECT_EQ(out, (Bytes{0x43, 0x02}));
    out.clear();
    WriteTagHeader(out, Tag::DoAction, 62);  // the longest short form
    EXPECT_EQ(out, (Bytes{0x3E, 0x03}));
    out.clear();
    WriteTagHeader(out, Tag::DoAction, 63);  // 63 needs the long form
    EXPECT_EQ(out, (Bytes{0x3F, 0x03, 63, 0, 0, 0}));
    out.clear();
    WriteTagHeader(out, Tag::DefineBitsJPEG2, 10);  // DefineBits* always long
    EXPECT_EQ(out, (Bytes{0x7F, 0x05, 10, 0, 0, 0}));
    out.clear();
    WriteTagHeader(out, Tag::DefineBitsLossless2, 10);
    EXPECT_EQ(out, (Bytes{0x3F, 0x09, 10, 0, 0, 0}));
}

// Encodes one record on its own. fillBits and lineBits are the index widths that style changes
// use, and flush emits the trailing partial byte.
Bytes Record(const ShapeRecord& r, int fillBits = 1, int lineBits = 1) {
    Bytes out;
    BitWriter bits(out);
    WriteShapeRecord(bits, r, fillBits, lineBits);
    bits.flush();
    return out;
}

ShapeRecord Straight(int32_t dx, int32_t dy) {
    ShapeRecord r;
    r.kind = ShapeRecord::StraightEdge;
    r.dx = dx;
    r.dy = dy;
    return r;
}

// NumBits is stored less two, so 8 is written as 0110. 100 needs 7 bits plus the sign.
TEST(ShapeRecords, HorizontalLineUsesTheShortForm) {
    // 1 1 0110 0 0 01100100: NumBits 8, not general, not vertical, dx 100
    EXPECT_EQ(Record(Straight(100, 0)), (Bytes{0xD8, 0x64}));
}

// -100 in eight bits is 256 - 100 = 156.
TEST(ShapeRecords, VerticalLineUsesTheShortForm) {
    // 1 1 0110 0 1 10011100: NumBits 8, vertical, dy -100
    EXPECT_EQ(Record(Straight(0, -100)), (Bytes{0xD9, 0x9C}));
}

// Both deltas share one NumBits, set by the wider of the two: 4 needs 3 bits plus the sign.
TEST(ShapeRecords, DiagonalLineUsesTheGeneralForm) {
    // 1 1 0010 1 0011 0100: NumBits 4, general, dx 3, dy 4
    EXPECT_EQ(Record(Straight(3, 4)), (Bytes{0xCA, 0x68}));
}

// NumBits is stored minus two and cannot go below zero, so even a one-twip edge takes two bits per
// delta.
TEST(ShapeRecords, TinyEdgesStillUseTwoBits) {
    // 1 1 0000 0 0 01: NumBits 2 (the minimum), dx 1
    EXPECT_EQ(Record(Straight(1, 0)), (Bytes{0xC0, 0x40}));
}

// NumBits 17 is the largest the four-bit field can hold (15 + 2). -65536 needs exactly 17 signed
// bits.
TEST(ShapeRecords, LongestEdgeUsesSeventeenBits) {
    Bytes out = Record(Straight(kMaxEdgeDelta, -65536));
    test::BitReader r(out.data(), out.size());
    EXPECT_EQ(r.ub(2), 3u);
    EXPECT_EQ(r.ub(4), 15u);  // NumBits - 2
    EXPECT_EQ(r.ub(1), 1u);
    EXPECT_EQ(r.sb(17), kMaxEdgeDelta);
    EXPECT_EQ(r.sb(17), -65536);
}

// A curved edge has StraightFlag 0 and four deltas sharing one NumBits, here 6, since 20 is
// 010100.
TEST(ShapeRecords, CurvedEdge) {
    ShapeRecord c;
    c.kind = ShapeRecord::CurvedEdge;
    c.dx = 20;  // control delta
    c.dy = 0;
    c.ax = 0;  // anchor delta from the control point
    c.ay = 20;
    // 1 0 0100 010100 000000 000000 010100
    EXPECT_EQ(Record(c), (Bytes{0x91, 0x40, 0x00, 0x50}));
}

// After TypeFlag 0 the flags are NewStyles, LineStyle, FillStyle1, FillStyle0 and MoveTo. The move
// has its own 5-bit width (6 here), and the fill index uses fillBits 1, while lineBits 0 leaves no
// line field. The total is exactly 24 bits, so there is no padding.
TEST(ShapeRecords, StyleChangeWithMoveAndFill) {
    ShapeRecord s;
    s.kind = ShapeRecord::StyleChange;
    s.hasMove = true;
    s.moveX = 20;
    s.moveY = 20;
    s.hasFill1 = true;
    s.fill1 = 1;
    // 0 0 0 1 0 1 | 00110 | 010100 010100 | 1
    EXPECT_EQ(Record(s, 1, 0), (Bytes{0x14, 0xCA, 0x29}));
}

// The first byte holds the four-bit fill and line index widths. The records follow as one bit
// stream, closed by the end record's six zero bits and then padded.
TEST(ShapeRecords, WholeShapeHasStyleBitsRecordsAndEndRecord) {
    ShapeRecord s;
    s.kind = ShapeRecord::StyleChange;
    s.hasFill1 = true;
    s.fill1 = 1;
    Bytes out;
    WriteShapeRecords(out, {s, Straight(100, 0)}, 1, 0);
    // 0001 0000 | 0 0 0 1 0 0 1 | 1 1 0110 0 0 01100100 | 000000
    // -> 00010000 00010011 10110000 11001000 00000000
    EXPECT_EQ(out, (Bytes{0x10, 0x13, 0xB0, 0xC8, 0x00}));
}

}  // namespace
}  // namespace lv::swf
