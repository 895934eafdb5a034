#include "platform/fonts/GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace lv {

namespace {

// Largest distance, in 1/64 units, allowed between a cubic and its quadratics.
constexpr double kCubicTolerance = 4.0;
constexpr int kMaxCubicPieces = 32;

struct Vec {
    double x, y;
};
Vec Lerp(Vec a, Vec b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
OutlinePoint Round(Vec v) {
    return {static_cast<int32_t>(std::lround(v.x)), static_cast<int32_t>(std::lround(v.y))};
}

class ContourBuilder {
public:
    // Reuses the contour's runs and their storage from an earlier glyph, and the spare
    // runs when it needs more.
    ContourBuilder(OutlineContour& contour, std::vector<OutlineCurve>& spare)
        : contour_(contour), spare_(spare) {}
    ~ContourBuilder() {
        std::vector<OutlineCurve>& curves = contour_.curves;
        for (size_t i = used_; i < curves.size(); ++i)
            spare_.push_back(std::move(curves[i]));
        curves.resize(used_);
    }

    void lineTo(OutlinePoint p) {
        if (used_ == 0 || !last().line || spline_)
            newCurve(true);
        spline_ = false;
        last().points.push_back(p);
    }
    void controlPoint(OutlinePoint p) {
        if (!spline_)
            newCurve(false);
        spline_ = true;
        last().points.push_back(p);
    }
    // The on-curve point that ends a run of controls.
    void splineEnd(OutlinePoint p) {
        last().points.push_back(p);
        spline_ = false;
    }
    bool inSpline() const { return spline_; }

    // A cubic from `from` through c1, c2 to `to`, as quadratics each with its own end
    // point on the curve.
    void cubic(OutlinePoint from, OutlinePoint c1, OutlinePoint c2, OutlinePoint to) {
        Vec p0{double(from.x), double(from.y)}, p1{double(c1.x), double(c1.y)},
            p2{double(c2.x), double(c2.y)}, p3{double(to.x), double(to.y)};
        // One quadratic is off by at most sqrt(3)/36 · |p3 - 3·p2 + 3·p1 - p0|; n equal
        // pieces divide that by n³.
        double ex = p3.x - 3 * p2.x + 3 * p1.x - p0.x, ey = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
        double error = std::sqrt(3.0) / 36.0 * std::hypot(ex, ey);
        int n = static_cast<int>(std::ceil(std::cbrt(error / kCubicTolerance)));
        n = std::clamp(n, 1, kMaxCubicPieces);
        for (int i = 0; i < n; ++i) {
            // Split the remaining cubic at 1/(n - i): the first part is piece i.
            double t = 1.0 / (n - i);
            Vec a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
            Vec ab = Lerp(a, b, t), bc = Lerp(b, c, t), m = Lerp(ab, bc, t);
            Vec q0 = p0, q1 = a, q2 = ab, q3 = i == n - 1 ? p3 : m;
            Vec control{(3 * (q1.x + q2.x) - q0.x - q3.x) / 4,
                        (3 * (q1.y + q2.y) - q0.y - q3.y) / 4};
            newCurve(false);
            last().points.push_back(Round(control));
            last().points.push_back(i == n - 1 ? to : Round(q3));
            p0 = m;
            p1 = bc;
            p2 = c;
        }
        spline_ = false;
    }

private:
    OutlineCurve& last() { return contour_.curves[used_ - 1]; }
    void newCurve(bool line) {
        if (used_ == contour_.curves.size()) {
            if (spare_.empty()) {
                contour_.curves.emplace_back();
            } else {
                contour_.curves.push_back(std::move(spare_.back()));
                spare_.pop_back();
            }
        }
        OutlineCurve& curve = contour_.curves[used_++];
        curve.line = line;
        curve.points.clear();
    }

    OutlineContour& contour_;
    std::vector<OutlineCurve>& spare_;
    size_t used_ = 0;
    bool spline_ = false;
};

}  // namespace

void ConvertOutline(const FT_Outline& outline, GlyphOutline& out) {
    size_t used = 0;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        int last = outline.contours[c];
        int n = last - first + 1;
        if (n <= 0 || last >= outline.n_points)
            break;
        // Point k of the contour, counted from its first point around once more (k < 2n).
        auto at = [&](int k) { return first + (k < n ? k : k - n); };
        auto point = [&](int k) {
            const FT_Vector& v = outline.points[at(k)];
            return OutlinePoint{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)};
        };
        auto tag = [&](int k) { return FT_CURVE_TAG(outline.tags[at(k)]); };

        if (used == out.contours.size()) {
            if (out.spareContours.empty()) {
                out.contours.emplace_back();
            } else {
                out.contours.push_back(std::move(out.spareContours.back()));
                out.spareContours.pop_back();
            }
        }
        OutlineContour& contour = out.contours[used++];
        ContourBuilder builder(contour, out.spareCurves);
        int s = 0;
        while (s < n && tag(s) != FT_CURVE_TAG_ON)
            ++s;
        if (s == n) {
            // No point on the curve: the contour starts between its last and first
            // controls, and is one spline through all of them.
            OutlinePoint a = point(n - 1), b = point(0);
            contour.start = {(a.x + b.x) / 2, (a.y + b.y) / 2};
            for (int k = 0; k < n; ++k)
                builder.controlPoint(point(k));
            builder.splineEnd(contour.start);
        } else {
            contour.start = point(s);
            OutlinePoint pen = contour.start;
            for (int k = 1; k <= n - 1; ++k) {
                int i = s + k;
                OutlinePoint p = point(i);
                switch (tag(i)) {
                    case FT_CURVE_TAG_ON:
                        if (builder.inSpline())
                            builder.splineEnd(p);
                        else
                            builder.lineTo(p);
                        pen = p;
                        break;
                    case FT_CURVE_TAG_CUBIC: {
                        // Two controls, then the end point (the start when the contour
                        // wraps around).
                        OutlinePoint c2 = k + 1 <= n - 1 ? point(i + 1) : contour.start;
                        OutlinePoint to = k + 2 <= n - 1 ? point(i + 2) : contour.start;
                        builder.cubic(pen, p, c2, to);
                        pen = to;
                        k += 2;
                        break;
                    }
                    default:
                        builder.controlPoint(p);
                        break;
                }
            }
            if (builder.inSpline())
                builder.splineEnd(contour.start);
        }
        first = last + 1;
    }
    for (size_t i = used; i < out.contours.size(); ++i)
        out.spareContours.push_back(std::move(out.contours[i]));
    out.contours.resize(used);
}

}  // namespace lv
