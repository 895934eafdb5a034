#pragma once

#include "swf/Shape.h"

namespace lv {

struct Point2 {
    double x = 0, y = 0;
};

// Draws the cubic Bézier curve p0–p3 (p0 being the pen's position) as four quadratic
// curves through absolute points, which stay within a fraction of a point of the cubic
// for the sizes of a slide.
void ApproximateCubic(swf::Shape& shape, Point2 p0, Point2 p1, Point2 p2, Point2 p3);

}  // namespace lv
