#pragma once

namespace lv::swf {

// An affine transform in movie units (one unit is 20 twips), named as the SWF MATRIX
// record names its fields:
//   x' = a·x + c·y + tx
//   y' = b·x + d·y + ty
// (a = ScaleX, b = RotateSkew0, c = RotateSkew1, d = ScaleY).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0;

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}  // namespace lv::swf
