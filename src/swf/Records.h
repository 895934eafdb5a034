#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "swf/ByteWriter.h"
#include "swf/Color.h"
#include "swf/Matrix.h"

namespace lv::swf {

// Movie units to twips and values to 16.16 fixed point, rounded to nearest.
inline int32_t ToTwips(double units) {
    return static_cast<int32_t>(std::lround(units * 20.0));
}
inline int32_t ToFixed16(double v) {
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

// RECT in twips.
struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The records below write whole bytes (byte-aligned at both ends).
void WriteRect(std::vector<uint8_t>& out, const Rect& rect);
// MATRIX from a matrix in units: a, b, c, d as 16.16 fixed, tx and ty in twips.
void WriteMatrix(std::vector<uint8_t>& out, const Matrix& matrix);
// MATRIX from raw fields (16.16 fixed scale and rotate/skew, translation in twips).
void WriteMatrixFixed(std::vector<uint8_t>& out, int32_t a, int32_t b, int32_t c, int32_t d,
                      int32_t tx, int32_t ty);
// CXFORMWITHALPHA: multiply terms (8.8, 256 = 1) then add terms; an identity transform
// is written with no terms.
struct ColorTransform {
    int16_t rMul = 256, gMul = 256, bMul = 256, aMul = 256;
    int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;
};
void WriteCxformWithAlpha(std::vector<uint8_t>& out, const ColorTransform& cx);
// CXFORM (no alpha).
void WriteCxform(std::vector<uint8_t>& out, const ColorTransform& cx);
// RGB or RGBA.
inline void WriteRgb(std::vector<uint8_t>& out, Rgba c) {
    out.insert(out.end(), {c.r, c.g, c.b});
}
inline void WriteRgba(std::vector<uint8_t>& out, Rgba c) {
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

}  // namespace lv::swf
