#pragma once

#include <cstdint>
#include <vector>

struct FT_Outline_;

namespace lv {

// A point of a glyph outline in 26.6 fixed point (1/64 of a unit of the 1024-unit em),
// y upwards as the font draws it.
struct OutlinePoint {
    int32_t x = 0, y = 0;
    bool operator==(const OutlinePoint& o) const { return x == o.x && y == o.y; }
};

// One run of a contour, in the manner of the Windows engine's native outlines: straight
// segments to each point in turn, or a quadratic B-spline whose points are off-curve
// controls except the last, which is on the curve (the on-curve points between two
// controls are implied, at their midpoint).
struct OutlineCurve {
    bool line = true;
    std::vector<OutlinePoint> points;
};

// A closed contour: its on-curve start point and its runs; the closing segment back to
// the start is implied.
struct OutlineContour {
    OutlinePoint start;
    std::vector<OutlineCurve> curves;
};

struct GlyphOutline {
    std::vector<OutlineContour> contours;
    // Not part of the outline: runs and contours that an earlier glyph needed and this
    // one does not, kept with their storage so that converting glyph after glyph into
    // one GlyphOutline seldom allocates.
    std::vector<OutlineCurve> spareCurves;
    std::vector<OutlineContour> spareContours;
};

// Converts a FreeType outline (TrueType quadratics, which may start off-curve, or CFF and
// Type 1 cubics, which are approximated by quadratics within 1/16 unit) into contours.
void ConvertOutline(const ::FT_Outline_& outline, GlyphOutline& out);

}  // namespace lv
