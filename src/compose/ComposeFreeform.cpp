#include <cmath>
#include <vector>

#include "compose/ApproximateCubic.h"
#include "compose/ComposeShapes.h"
#include "compose/ShapeEntry.h"
#include "office/ObjectModelValues.h"
#include "swf/Color.h"
#include "swf/Shape.h"

namespace lv {

namespace {

// A path whose last point lies this close to its first (in points) is closed.
constexpr double kClosingDistance = 0.5;
// The width a visible line of no weight is drawn with: one twip, the thinnest there is.
constexpr double kHairline = 0.05;

// The path's segments as drawn, relative to its first node: a line to a point, or a
// cubic curve through two control points to a point.
struct Segment {
    bool curve = false;
    Point2 c1, c2, to;
};

std::vector<Segment> SegmentsOf(const std::vector<PathNode>& nodes) {
    std::vector<Segment> segments;
    const double x0 = nodes.front().x, y0 = nodes.front().y;
    auto at = [&](size_t i) { return Point2{nodes[i].x - x0, nodes[i].y - y0}; };
    size_t j = 1;
    while (j < nodes.size()) {
        Segment s;
        if (nodes[j].SegmentType == 1) {
            // A curve gives its two control points and its end; a short one at the end of
            // the list repeats the last point it has.
            s.curve = true;
            s.c1 = at(j);
            s.c2 = j + 1 < nodes.size() ? at(j + 1) : s.c1;
            s.to = j + 2 < nodes.size() ? at(j + 2) : s.c2;
            j += 3;
        } else {
            s.to = at(j);
            j += 1;
        }
        segments.push_back(s);
    }
    return segments;
}

// Twice the signed area of the polygon through the segments' points (control points
// included), y downwards: positive when the path runs clockwise on the screen.
double SignedArea(const std::vector<Segment>& segments) {
    std::vector<Point2> points{Point2{}};
    for (const Segment& s : segments) {
        if (s.curve) {
            points.push_back(s.c1);
            points.push_back(s.c2);
        }
        points.push_back(s.to);
    }
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point2& a = points[i];
        const Point2& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

}  // namespace

bool ComposeFreeform(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    if (shape.Nodes.empty())
        return ComposePicture(composer, shape, layer);
    const std::vector<Segment> segments = SegmentsOf(shape.Nodes);
    const Point2 end = segments.empty() ? Point2{} : segments.back().to;
    const bool closed = !segments.empty() && std::fabs(end.x) <= kClosingDistance &&
                        std::fabs(end.y) <= kClosingDistance;

    auto outline = std::make_shared<swf::Shape>();
    if (shape.Line.Visible == office::msoTrue) {
        const double weight = shape.Line.Weight > 0 ? shape.Line.Weight : kHairline;
        outline->setLine(weight,
                         swf::FromColorRef(static_cast<uint32_t>(shape.Line.ForeColor.RGB)));
    }
    if (closed) {
        // The inside lies right of a path drawn clockwise on the screen, left otherwise.
        swf::FillStyle fill = outline->addSolidFill(
            swf::FromColorRef(static_cast<uint32_t>(shape.Fill.ForeColor.RGB)));
        if (SignedArea(segments) >= 0)
            outline->setRightFill(fill);
        else
            outline->setLeftFill(fill);
    }
    Point2 pen;
    outline->movePenTo(0, 0);
    for (const Segment& s : segments) {
        if (s.curve)
            ApproximateCubic(*outline, pen, s.c1, s.c2, s.to);
        else
            outline->drawLineTo(s.to.x, s.to.y);
        pen = s.to;
    }
    // A closed path ends exactly where it began, so that its fill has no gap.
    if (closed && (end.x != 0 || end.y != 0))
        outline->drawLineTo(0, 0);
    outline->end();
    layer.entries.push_back(
        MakeShapeEntry(shape, outline, shape.Nodes.front().x, shape.Nodes.front().y));
    return true;
}

}  // namespace lv
