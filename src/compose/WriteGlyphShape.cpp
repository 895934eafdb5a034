/*
 * Encodes one glyph outline as SWF shape records, bit by bit. WriteGlyphShape converts each
 * contour's points to whole units and drives GlyphEdges, which writes a style-change record for
 * each move, straight or curved edge records relative to the pen, and then the end record.
 * GlyphEdges keeps the pen position and a fits flag that turns false once any edge needs more bits
 * than an edge record allows. Writing goes on regardless, and the caller gets the flag.
 */
#include "compose/WriteGlyphShape.h"

#include <algorithm>
#include <cstdlib>

namespace lv {

namespace {

struct Point {
    int32_t x = 0, y = 0;
};

// 26.6, y up → whole units (floor), y down.
Point ToUnits(const OutlinePoint& p) {
    // The shift floors: x = 130 (2.03 units) gives 2, and y = -65 gives -2, which becomes 2 once
    // negated.
    return {p.x >> 6, -(p.y >> 6)};
}

// An edge's NumBits field holds bit counts up to 17.
constexpr int kMaxEdgeBits = 17;

uint32_t Magnitude(int32_t v) {
    return static_cast<uint32_t>(std::abs(v));
}

class GlyphEdges {
public:
    explicit GlyphEdges(GlyphShapeWriter& out) : out_(out) {}

    void move(Point p, bool first) {
        if (first) {
            out_.WriteBits(4, 1);  // NumFillBits
            out_.WriteBits(4, 0);  // NumLineBits
        }
        // Style change: not an edge, no new styles, no line style, fill style 1 only on
        // the first contour, no fill style 0, move to.
        out_.WriteBits(1, 0);
        out_.WriteBits(1, 0);
        out_.WriteBits(1, 0);
        out_.WriteBits(1, first ? 1 : 0);
        out_.WriteBits(1, 0);
        out_.WriteBits(1, 1);
        // One bit count covers both coordinates and is sized for the larger magnitude.
        int bits = SignedBitCount(std::max(Magnitude(p.x), Magnitude(p.y)));
        out_.WriteBits(5, bits);
        out_.WriteBits(bits, p.x);
        out_.WriteBits(bits, p.y);
        if (first)
            out_.WriteBits(1, 1);  // fill style 1
        pen_ = p;
    }

    void line(Point p) {
        // A zero-length edge becomes a one-unit step to the right, so no edge has a zero delta.
        if (p.x == pen_.x && p.y == pen_.y)
            ++p.x;
        int32_t dx = p.x - pen_.x, dy = p.y - pen_.y;
        int bits = SignedBitCount(std::max(Magnitude(dx), Magnitude(dy)));
        fits_ = fits_ && bits <= kMaxEdgeBits;
        out_.WriteBits(1, 1);  // edge
        out_.WriteBits(1, 1);  // straight
        // The NumBits field holds the bit count less 2. With kMaxEdgeBits at 17 the largest stored
        // value is 15, the most that four bits hold.
        out_.WriteBits(4, bits - 2);
        if (dx == 0) {
            out_.WriteBits(1, 0);
            out_.WriteBits(1, 1);  // vertical
            out_.WriteBits(bits, dy);
        } else if (dy == 0) {
            out_.WriteBits(1, 0);
            out_.WriteBits(1, 0);  // horizontal
            out_.WriteBits(bits, dx);
        } else {
            out_.WriteBits(1, 1);  // general
            out_.WriteBits(bits, dx);
            out_.WriteBits(bits, dy);
        }
        pen_ = p;
    }

    void curve(Point c, Point a) {
        if (c.x == pen_.x && c.y == pen_.y)
            ++c.x;
        if (a.x == c.x && a.y == c.y)
            ++a.x;
        int32_t cdx = c.x - pen_.x, cdy = c.y - pen_.y, adx = a.x - c.x, ady = a.y - c.y;
        int bits = SignedBitCount(
            std::max({Magnitude(cdx), Magnitude(cdy), Magnitude(adx), Magnitude(ady)}));
        fits_ = fits_ && bits <= kMaxEdgeBits;
        out_.WriteBits(1, 1);  // edge
        out_.WriteBits(1, 0);  // curved
        out_.WriteBits(4, bits - 2);
        out_.WriteBits(bits, cdx);
        out_.WriteBits(bits, cdy);
        out_.WriteBits(bits, adx);
        out_.WriteBits(bits, ady);
        pen_ = a;
    }

    bool fits() const { return fits_; }

    void end() {
        // Six zero bits, an edge-type flag of 0 with all five state flags clear, form the end
        // record.
        out_.WriteBits(6, 0);
        out_.Align();
    }

private:
    GlyphShapeWriter& out_;
    Point pen_;
    bool fits_ = true;
};

}  // namespace

bool WriteGlyphShape(const GlyphOutline& outline, GlyphShapeWriter& stream) {
    GlyphEdges edges(stream);
    if (outline.contours.empty()) {
        edges.move(Point{0, 0}, true);
        edges.end();
        return true;
    }
    bool first = true;
    for (const OutlineContour& contour : outline.contours) {
        Point start = ToUnits(contour.start);
        edges.move(start, first);
        first = false;
        for (const OutlineCurve& curve : contour.curves) {
            if (curve.line) {
                for (const OutlinePoint& p : curve.points)
                    edges.line(ToUnits(p));
                continue;
            }
            // A quadratic B-spline: control k, then the midpoint of controls k and k+1,
            // the last control ending on the spline's last point.
            size_t n = curve.points.size();
            // With points P0, P1 and P2 this gives a curve through control P0 to the midpoint of
            // P0 and P1, then one through control P1 to P2. Two points give a single curve,
            // control P0 ending at P1.
            for (size_t k = 0; k + 1 < n; ++k) {
                Point c = ToUnits(curve.points[k]);
                Point a;
                if (k + 2 < n) {
                    Point next = ToUnits(curve.points[k + 1]);
                    a = {(c.x + next.x) / 2, (c.y + next.y) / 2};
                } else {
                    a = ToUnits(curve.points[n - 1]);
                }
                edges.curve(c, a);
            }
        }
        // Closes the contour. When the contour already ends at its start, line() makes this a
        // one-unit step.
        edges.line(start);
    }
    edges.end();
    return edges.fits();
}

}  // namespace lv
