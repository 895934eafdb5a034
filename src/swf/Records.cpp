/*
 * Encodes the bit-packed SWF records RECT, MATRIX, CXFORM and CXFORMWITHALPHA into a byte vector.
 * Each writer finds the smallest signed field width that holds every value of a group, writes that
 * width in a fixed-size count field, then the values at that width, through a BitWriter made for
 * that one record.
 */
#include "swf/Records.h"

#include <algorithm>
#include <initializer_list>

namespace lv::swf {

namespace {
// The widest value sets the width, so every field of the group fits the one shared count.
int MaxSB(std::initializer_list<int32_t> values) {
    int bits = 0;
    for (int32_t v : values)
        bits = std::max(bits, BitsSB(v));
    return bits;
}
}  // namespace

void WriteRect(std::vector<uint8_t>& out, const Rect& r) {
    int n = MaxSB({r.xMin, r.xMax, r.yMin, r.yMax});
    BitWriter bits(out);
    bits.ub(5, n);
    bits.sb(n, r.xMin);
    bits.sb(n, r.xMax);
    bits.sb(n, r.yMin);
    bits.sb(n, r.yMax);
}

void WriteMatrixFixed(std::vector<uint8_t>& out, int32_t a, int32_t b, int32_t c, int32_t d,
                      int32_t tx, int32_t ty) {
    BitWriter bits(out);
    // Scale fields are left out when both scales are exactly 1.0 (0x10000 in 16.16), and
    // rotate/skew fields when both are zero; translation is always present.
    bool hasScale = a != 0x10000 || d != 0x10000;
    bits.ub(1, hasScale);
    if (hasScale) {
        int n = MaxSB({a, d});
        bits.ub(5, n);
        bits.fb(n, a);
        bits.fb(n, d);
    }
    bool hasRotate = b != 0 || c != 0;
    bits.ub(1, hasRotate);
    if (hasRotate) {
        int n = MaxSB({b, c});
        bits.ub(5, n);
        bits.fb(n, b);  // RotateSkew0
        bits.fb(n, c);  // RotateSkew1
    }
    int n = MaxSB({tx, ty});
    bits.ub(5, n);
    bits.sb(n, tx);
    bits.sb(n, ty);
}

void WriteMatrix(std::vector<uint8_t>& out, const Matrix& m) {
    // Factors become 16.16 and translations twips, each rounded to nearest: a = 1.5 becomes 98304,
    // tx = 2.5 becomes 50.
    WriteMatrixFixed(out, ToFixed16(m.a), ToFixed16(m.b), ToFixed16(m.c), ToFixed16(m.d),
                     ToTwips(m.tx), ToTwips(m.ty));
}

namespace {
void WriteCx(std::vector<uint8_t>& out, const ColorTransform& cx, bool alpha) {
    // Alpha terms count only for CXFORMWITHALPHA; plain CXFORM never writes them, so they cannot
    // switch the flags on.
    bool hasMul = cx.rMul != 256 || cx.gMul != 256 || cx.bMul != 256 || (alpha && cx.aMul != 256);
    bool hasAdd = cx.rAdd != 0 || cx.gAdd != 0 || cx.bAdd != 0 || (alpha && cx.aAdd != 0);
    int n = 0;
    if (hasMul) {
        n = std::max(n, MaxSB({cx.rMul, cx.gMul, cx.bMul}));
        if (alpha)
            n = std::max(n, BitsSB(cx.aMul));
    }
    if (hasAdd) {
        n = std::max(n, MaxSB({cx.rAdd, cx.gAdd, cx.bAdd}));
        if (alpha)
            n = std::max(n, BitsSB(cx.aAdd));
    }
    BitWriter bits(out);
    bits.ub(1, hasAdd);
    bits.ub(1, hasMul);
    // This width field is four bits, against five in RECT and MATRIX. An identity transform writes
    // both flags off and width 0, six bits in all.
    bits.ub(4, n);
    if (hasMul) {
        bits.sb(n, cx.rMul);
        bits.sb(n, cx.gMul);
        bits.sb(n, cx.bMul);
        if (alpha)
            bits.sb(n, cx.aMul);
    }
    if (hasAdd) {
        bits.sb(n, cx.rAdd);
        bits.sb(n, cx.gAdd);
        bits.sb(n, cx.bAdd);
        if (alpha)
            bits.sb(n, cx.aAdd);
    }
}
}  // namespace

void WriteCxformWithAlpha(std::vector<uint8_t>& out, const ColorTransform& cx) {
    WriteCx(out, cx, true);
}
void WriteCxform(std::vector<uint8_t>& out, const ColorTransform& cx) {
    WriteCx(out, cx, false);
}

}  // namespace lv::swf
