/*
 * Splits a cubic Bézier into four quadratic segments and writes them to the shape with drawCurveTo
 * in absolute coordinates.
 */
#include "compose/ApproximateCubic.h"

namespace lv {

namespace {

Point2 Along(Point2 a, Point2 b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

Point2 Mid(Point2 a, Point2 b) {
    return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
}

}  // namespace

void ApproximateCubic(swf::Shape& shape, Point2 p0, Point2 p1, Point2 p2, Point2 p3) {
    const Point2 pa = Along(p0, p1, 0.75);
    const Point2 pb = Along(p3, p2, 0.75);
    // d is one sixteenth of the chord and pushes the two middle control points apart along it;
    // e.g. p0=(0,0) and p3=(160,0) give d=(10,0).
    const Point2 d{(p3.x - p0.x) * 0.0625, (p3.y - p0.y) * 0.0625};
    const Point2 c1 = Along(p0, p1, 0.375);
    Point2 c2 = Along(pa, pb, 0.375);
    c2 = {c2.x - d.x, c2.y - d.y};
    Point2 c3 = Along(pb, pa, 0.375);
    c3 = {c3.x + d.x, c3.y + d.y};
    const Point2 c4 = Along(p3, p2, 0.375);
    // Each joint lies midway between the control points on either side of it, so the pieces meet
    // without a corner. a2 equals Mid(c2, c3) because the ±d terms cancel.
    const Point2 a1 = Mid(c1, c2);
    const Point2 a2 = Mid(pa, pb);
    const Point2 a3 = Mid(c3, c4);
    shape.drawCurveTo(c1.x, c1.y, a1.x, a1.y);
    shape.drawCurveTo(c2.x, c2.y, a2.x, a2.y);
    shape.drawCurveTo(c3.x, c3.y, a3.x, a3.y);
    shape.drawCurveTo(c4.x, c4.y, p3.x, p3.y);
}

}  // namespace lv
