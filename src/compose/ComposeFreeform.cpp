#include <algorithm>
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

// One segment as drawn, relative to the shape's origin: a line to a point, or a cubic
// curve through two control points to a point.
struct Segment {
    bool curve = false;
    Point2 c1, c2, to;
};

// One figure of the outline: where the pen moves to, and the segments drawn from there.
struct Figure {
    Point2 start;
    std::vector<Segment> segments;
    bool closed = false;
};

// The nodes as drawn: turned clockwise by the shape's rotation about the centre of its
// box (the nodes are those of the unrotated shape), relative to `origin`.
std::vector<Point2> PlacedPoints(const ShapeInfo& shape, Point2& origin) {
    const double cx = shape.Left + shape.Width / 2.0, cy = shape.Top + shape.Height / 2.0;
    const double phi = shape.Rotation * M_PI / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    std::vector<Point2> points;
    points.reserve(shape.Nodes.size());
    for (const PathNode& node : shape.Nodes) {
        const double x = node.x - cx, y = node.y - cy;
        points.push_back({cx + x * cosPhi - y * sinPhi, cy + x * sinPhi + y * cosPhi});
    }
    origin = points.front();
    for (Point2& p : points) {
        p.x -= origin.x;
        p.y -= origin.y;
    }
    return points;
}

std::vector<Figure> FiguresOf(const std::vector<PathNode>& nodes,
                              const std::vector<Point2>& points) {
    std::vector<Figure> figures;
    size_t j = 0;
    while (j < nodes.size()) {
        Figure figure;
        figure.start = points[j++];
        while (j < nodes.size() && !nodes[j].startsFigure) {
            Segment s;
            if (nodes[j].SegmentType == 1) {
                // A curve gives its two control points and its end; a short one at the end
                // of its figure repeats the last point it has.
                auto inFigure = [&](size_t k) {
                    return k < nodes.size() && !nodes[k].startsFigure;
                };
                s.curve = true;
                s.c1 = points[j];
                s.c2 = inFigure(j + 1) ? points[j + 1] : s.c1;
                s.to = inFigure(j + 1) && inFigure(j + 2) ? points[j + 2] : s.c2;
                j += inFigure(j + 1) ? (inFigure(j + 2) ? 3 : 2) : 1;
            } else {
                s.to = points[j];
                j += 1;
            }
            figure.segments.push_back(s);
        }
        if (!figure.segments.empty()) {
            const Point2 end = figure.segments.back().to;
            figure.closed = std::fabs(end.x - figure.start.x) <= kClosingDistance &&
                            std::fabs(end.y - figure.start.y) <= kClosingDistance;
        }
        figures.push_back(std::move(figure));
    }
    return figures;
}

// Twice the signed area of the polygon through the figure's points (control points
// included), y downwards: positive when the figure runs clockwise on the screen.
double SignedArea(const Figure& figure) {
    std::vector<Point2> points{figure.start};
    for (const Segment& s : figure.segments) {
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

swf::Rgba ColorOf(int colorRef, float transparency) {
    swf::Rgba color = swf::FromColorRef(static_cast<uint32_t>(colorRef));
    const double opacity = 1.0 - std::clamp<double>(transparency, 0.0, 1.0);
    color.a = static_cast<uint8_t>(std::lround(255 * opacity));
    return color;
}

// The figures drawn into one shape, offset by (dx, dy): closed figures filled with
// `fill` (when it is not "no fill"), every figure outlined with the current line.
void DrawFigures(swf::Shape& shape, const std::vector<Figure>& figures, swf::FillStyle fill,
                 double dx, double dy) {
    for (const Figure& figure : figures) {
        const bool filled = figure.closed && !fill.isNone();
        // The inside lies right of a figure drawn clockwise on the screen, left otherwise.
        const bool right = filled && SignedArea(figure) >= 0;
        shape.setRightFill(filled && right ? fill : swf::FillStyle{});
        shape.setLeftFill(filled && !right ? fill : swf::FillStyle{});
        const Point2 start{figure.start.x + dx, figure.start.y + dy};
        shape.movePenTo(start.x, start.y);
        Point2 pen = start;
        for (const Segment& s : figure.segments) {
            const Point2 to{s.to.x + dx, s.to.y + dy};
            if (s.curve)
                ApproximateCubic(shape, pen, {s.c1.x + dx, s.c1.y + dy}, {s.c2.x + dx, s.c2.y + dy},
                                 to);
            else
                shape.drawLineTo(to.x, to.y);
            pen = to;
        }
        // A closed figure ends exactly where it began, so that its fill has no gap.
        if (figure.closed && (pen.x != start.x || pen.y != start.y))
            shape.drawLineTo(start.x, start.y);
    }
}

}  // namespace

bool ComposeFreeform(MovieComposer& composer, const ShapeInfo& shape, CompositionLayer& layer) {
    if (shape.Nodes.empty())
        return ComposePicture(composer, shape, layer);
    Point2 origin;
    const std::vector<Point2> points = PlacedPoints(shape, origin);
    const std::vector<Figure> figures = FiguresOf(shape.Nodes, points);
    const bool filled = shape.Fill.Visible == office::msoTrue;
    const bool lined = shape.Line.Visible == office::msoTrue;
    const double weight = shape.Line.Weight > 0 ? shape.Line.Weight : kHairline;

    // The shadow: the same figures in the shadow's colour, offset, behind the shape.
    if (shape.Shadow.Visible == office::msoTrue && (filled || lined)) {
        const swf::Rgba color = ColorOf(shape.Shadow.ForeColor.RGB, shape.Shadow.Transparency);
        auto shadow = std::make_shared<swf::Shape>();
        if (lined)
            shadow->setLine(weight, color);
        const swf::FillStyle fill = filled ? shadow->addSolidFill(color) : swf::FillStyle{};
        DrawFigures(*shadow, figures, fill, shape.Shadow.OffsetX, shape.Shadow.OffsetY);
        shadow->end();
        layer.entries.push_back(MakeShapeEntry(shape, shadow, static_cast<float>(origin.x),
                                               static_cast<float>(origin.y)));
    }

    auto outline = std::make_shared<swf::Shape>();
    if (lined)
        outline->setLine(weight, ColorOf(shape.Line.ForeColor.RGB, shape.Line.Transparency));
    const swf::FillStyle fill =
        filled ? outline->addSolidFill(ColorOf(shape.Fill.ForeColor.RGB, shape.Fill.Transparency))
               : swf::FillStyle{};
    DrawFigures(*outline, figures, fill, 0, 0);
    outline->end();
    layer.entries.push_back(
        MakeShapeEntry(shape, outline, static_cast<float>(origin.x), static_cast<float>(origin.y)));
    return true;
}

}  // namespace lv
