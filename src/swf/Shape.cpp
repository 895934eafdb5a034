/*
 * Records a vector shape drawn with a pen and writes it as a DefineShape, DefineShape2 or
 * DefineShape3 tag. Drawing calls take movie units; Data rounds each point to twips, keeps both
 * pens, and appends shape records, splitting edges whose deltas do not fit one record. Style
 * choices and pen moves are only noted, then written as one style-change record just before the
 * next edge. Bounds grow with each edge, padded by half the current line width, and collected
 * problems become errors when define runs.
 */
#include "swf/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Records.h"
#include "swf/ShapeRecords.h"
#include "swf/Tags.h"

namespace lv::swf {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bounds accumulated in twips.
struct TwipBounds {
    // Starts inverted so the first add sets every side; empty() holds until then.
    double xMin = std::numeric_limits<double>::max(), yMin = std::numeric_limits<double>::max();
    double xMax = std::numeric_limits<double>::lowest(),
           yMax = std::numeric_limits<double>::lowest();
    bool empty() const { return xMin > xMax; }
    // pad widens the box on every side, for half a stroke's width.
    void add(double x, double y, double pad) {
        xMin = std::min(xMin, x - pad);
        yMin = std::min(yMin, y - pad);
        xMax = std::max(xMax, x + pad);
        yMax = std::max(yMax, y + pad);
    }
};

// The extremum of one coordinate of a quadratic Bézier p0, p1, p2, if inside (0, 1).
bool QuadExtremum(double p0, double p1, double p2, double& value) {
    // The derivative is zero at t = (p0 − p1) / (p0 − 2·p1 + p2); a zero denominator means the
    // coordinate moves linearly. For 0, 10, 0 this gives t = 0.5 and value 5.
    double denominator = p0 - 2 * p1 + p2;
    if (denominator == 0)
        return false;
    double t = (p0 - p1) / denominator;
    // End points are added to the bounds separately, so only interior extrema matter.
    if (t <= 0 || t >= 1)
        return false;
    double u = 1 - t;
    value = u * u * p0 + 2 * u * t * p1 + t * t * p2;
    return true;
}

}  // namespace

// Holds all of a shape's drawing state; Shape's methods check end() and forward here.
struct Shape::Data {
    struct Fill {
        // Selects which fields count: a solid fill uses only color, a bitmap fill uses image, type
        // and placement.
        bool bitmap = false;
        Rgba color;
        std::shared_ptr<const Bitmap> image;
        uint8_t type = BitmapFillType::Clipped;
        Matrix placement;
    };
    struct Line {
        uint16_t width = 0;  // twips
        Rgba color;
    };
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<ShapeRecord> records;

    // Pen in units (as the caller gave it) and in twips (as written).
    double penX = 0, penY = 0;
    int32_t penTx = 0, penTy = 0;
    // Current and last written styles; a move waiting to be written.
    int fill0 = 0, fill1 = 0, line = 0;
    int writtenFill0 = 0, writtenFill1 = 0, writtenLine = 0;
    bool moveWaiting = false;

    bool ended = false;
    std::vector<std::string> problems;
    TwipBounds bounds;

    void problem(const std::string& text) {
        // Capped at 20 messages so a long run of bad calls does not flood the report.
        if (problems.size() < 20)
            problems.push_back(text);
    }
    bool drawable(const char* what) {
        if (ended) {
            problem(std::string("shape: ") + what + " after end() was ignored");
            return false;
        }
        return true;
    }
    // Returns a 1-based index, reusing a style of equal twip width and colour; zero, negative or
    // NaN width gives 0, no line. Width 0.5 becomes 10 twips, widths above 3276.75 units clamp to
    // 65535 twips, and a positive width under 0.025 units rounds up to 1 twip so it still draws.
    int lineIndex(double width, Rgba color) {
        if (!(width > 0))
            return 0;
        long twips = std::lround(width * 20.0);
        if (twips > 65535) {
            problem("shape: line width " + std::to_string(width) + " is too wide; 3276.75 used");
            twips = 65535;
        }
        if (twips < 1)
            twips = 1;
        Line l{static_cast<uint16_t>(twips), color};
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].width == l.width && lines[i].color.r == color.r &&
                lines[i].color.g == color.g && lines[i].color.b == color.b &&
                lines[i].color.a == color.a)
                return static_cast<int>(i) + 1;
        lines.push_back(l);
        return static_cast<int>(lines.size());
    }
    // Half the current stroke width in twips, used to pad bounds.
    double halfLine() const { return line ? lines[line - 1].width / 2.0 : 0.0; }

    // Writes the style change the next edge needs, if any.
    void flushStyle() {
        // Called before every edge: a waiting move and any style differing from its last written
        // value go into one record, and nothing is written when neither exists. Afterwards the
        // current values count as written, so a style set but never followed by an edge is never
        // written.
        ShapeRecord r;
        r.kind = ShapeRecord::StyleChange;
        if (moveWaiting) {
            r.hasMove = true;
            r.moveX = penTx;
            r.moveY = penTy;
        }
        if (fill0 != writtenFill0)
            r.hasFill0 = true, r.fill0 = fill0;
        if (fill1 != writtenFill1)
            r.hasFill1 = true, r.fill1 = fill1;
        if (line != writtenLine)
            r.hasLine = true, r.line = line;
        if (r.hasMove || r.hasFill0 || r.hasFill1 || r.hasLine)
            records.push_back(r);
        moveWaiting = false;
        writtenFill0 = fill0;
        writtenFill1 = fill1;
        writtenLine = line;
    }

    void lineTo(double x, double y) {
        int32_t tx = ToTwips(x), ty = ToTwips(y);
        // The unit pen moves even when the rounded edge is empty, so relative calls keep their
        // exact position; in that case no style is flushed and a waiting move stays waiting.
        penX = x;
        penY = y;
        int64_t dx = static_cast<int64_t>(tx) - penTx, dy = static_cast<int64_t>(ty) - penTy;
        if (dx == 0 && dy == 0)
            return;  // nothing to draw after rounding
        flushStyle();
        double pad = halfLine();
        bounds.add(penTx, penTy, pad);
        bounds.add(tx, ty, pad);
        // Split edges longer than the 17-bit signed deltas of an edge record.
        int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
        // Ceiling of longest / kMaxEdgeDelta. Each piece's end is rounded from its exact fraction
        // of the whole delta, so the last piece ends exactly at the target and rounding never
        // drifts.
        int64_t pieces = (longest + kMaxEdgeDelta - 1) / kMaxEdgeDelta;
        int32_t x0 = penTx, y0 = penTy, lastX = x0, lastY = y0;
        for (int64_t i = 1; i <= pieces; ++i) {
            int32_t px =
                static_cast<int32_t>(x0 + std::llround(static_cast<double>(dx) * i / pieces));
            int32_t py =
                static_cast<int32_t>(y0 + std::llround(static_cast<double>(dy) * i / pieces));
            ShapeRecord r;
            r.kind = ShapeRecord::StraightEdge;
            r.dx = px - lastX;
            r.dy = py - lastY;
            records.push_back(r);
            lastX = px;
            lastY = py;
        }
        penTx = tx;
        penTy = ty;
    }

    void curveTo(double cx, double cy, double ax, double ay) {
        penX = ax;
        penY = ay;
        // Control and anchor go in as unrounded twips, so splitting works on exact values and only
        // the written pieces are rounded.
        curveTwips(static_cast<double>(penTx), static_cast<double>(penTy), cx * 20.0, cy * 20.0,
                   ax * 20.0, ay * 20.0);
    }

    // A curve in twips (start is the pen). Splits curves whose deltas do not fit.
    void curveTwips(double x0, double y0, double cx, double cy, double ax, double ay) {
        int32_t ctx = static_cast<int32_t>(std::lround(cx)),
                cty = static_cast<int32_t>(std::lround(cy));
        int32_t atx = static_cast<int32_t>(std::lround(ax)),
                aty = static_cast<int32_t>(std::lround(ay));
        // Deltas are taken from the rounded pen, not from x0 and y0, so each piece starts where
        // the previous one actually ended.
        int64_t cdx = static_cast<int64_t>(ctx) - penTx, cdy = static_cast<int64_t>(cty) - penTy;
        int64_t adx = static_cast<int64_t>(atx) - ctx, ady = static_cast<int64_t>(aty) - cty;
        int64_t longest =
            std::max({std::llabs(cdx), std::llabs(cdy), std::llabs(adx), std::llabs(ady)});
        // Halving at t = 1/2 gives two curves tracing the same path; recursion goes on until all
        // four deltas fit.
        if (longest > kMaxEdgeDelta) {
            // de Casteljau at t = 1/2.
            double m0x = (x0 + cx) / 2, m0y = (y0 + cy) / 2, m1x = (cx + ax) / 2,
                   m1y = (cy + ay) / 2;
            double mx = (m0x + m1x) / 2, my = (m0y + m1y) / 2;
            curveTwips(x0, y0, m0x, m0y, mx, my);
            curveTwips(mx, my, m1x, m1y, ax, ay);
            return;
        }
        if (cdx == 0 && cdy == 0 && adx == 0 && ady == 0)
            return;
        flushStyle();
        // Exact bounds: the end points and the extrema of each coordinate.
        double pad = halfLine();
        double px = penTx, py = penTy;
        bounds.add(px, py, pad);
        bounds.add(atx, aty, pad);
        double e;
        if (QuadExtremum(px, ctx, atx, e)) {
            double t = (px - ctx) / (px - 2.0 * ctx + atx), u = 1 - t;
            bounds.add(e, u * u * py + 2 * u * t * cty + t * t * aty, pad);
        }
        if (QuadExtremum(py, cty, aty, e)) {
            double t = (py - cty) / (py - 2.0 * cty + aty), u = 1 - t;
            bounds.add(u * u * px + 2 * u * t * ctx + t * t * atx, e, pad);
        }
        if ((cdx == 0 && cdy == 0) || (adx == 0 && ady == 0)) {
            // Degenerate curve: a straight edge does the same.
            ShapeRecord r;
            r.kind = ShapeRecord::StraightEdge;
            // One of the two deltas is zero here, so their sum is the whole move.
            r.dx = static_cast<int32_t>(cdx + adx);
            r.dy = static_cast<int32_t>(cdy + ady);
            records.push_back(r);
        } else {
            ShapeRecord r;
            r.kind = ShapeRecord::CurvedEdge;
            r.dx = static_cast<int32_t>(cdx);
            r.dy = static_cast<int32_t>(cdy);
            r.ax = static_cast<int32_t>(adx);
            r.ay = static_cast<int32_t>(ady);
            records.push_back(r);
        }
        penTx = atx;
        penTy = aty;
    }
};

Shape::Shape() : data_(std::make_unique<Data>()) {}
Shape::~Shape() = default;

void Shape::setLine(double width, Rgba color) {
    if (!data_->drawable("setLine"))
        return;
    // The style applies from the next edge on; width 0 stops stroking.
    data_->line = data_->lineIndex(width, color);
}

FillStyle Shape::addSolidFill(Rgba color) {
    if (!data_->drawable("addSolidFill"))
        return {};
    Data::Fill f;
    f.color = color;
    data_->fills.push_back(f);
    // Each call adds a new fill, even for a colour already present; the handle carries this shape
    // and the 1-based index.
    return FillStyle(this, static_cast<int>(data_->fills.size()));
}

FillStyle Shape::addBitmapFill(std::shared_ptr<const Bitmap> bitmap, uint8_t type) {
    return addBitmapFill(std::move(bitmap), type, Matrix{});
}

FillStyle Shape::addBitmapFill(std::shared_ptr<const Bitmap> bitmap, uint8_t type,
                               const Matrix& placement) {
    if (!data_->drawable("addBitmapFill"))
        return {};
    if (!bitmap) {
        data_->problem("shape: a bitmap fill without a bitmap was ignored");
        return {};
    }
    // Types outside 0x40 to 0x43 are reported and replaced with BitmapFillType::Clipped.
    if (type < 0x40 || type > 0x43) {
        data_->problem("shape: bitmap fill type " + std::to_string(type) +
                       " is not one of 0x40..0x43; 0x41 used");
        type = BitmapFillType::Clipped;
    }
    Data::Fill f;
    f.bitmap = true;
    f.image = std::move(bitmap);
    f.type = type;
    f.placement = placement;
    data_->fills.push_back(f);
    return FillStyle(this, static_cast<int>(data_->fills.size()));
}

void Shape::setRightFill(FillStyle fill) {
    if (!data_->drawable("setRightFill"))
        return;
    // A handle with no owner passes this check and its index is used as it stands; one from
    // another shape is dropped.
    if (fill.owner_ && fill.owner_ != this) {
        data_->problem("shape: a fill of another shape was ignored");
        return;
    }
    // The right fill is fill style 1 in the records, the left fill fill style 0.
    data_->fill1 = fill.index_;
}

void Shape::setLeftFill(FillStyle fill) {
    if (!data_->drawable("setLeftFill"))
        return;
    if (fill.owner_ && fill.owner_ != this) {
        data_->problem("shape: a fill of another shape was ignored");
        return;
    }
    data_->fill0 = fill.index_;
}

void Shape::movePenTo(double x, double y) {
    if (!data_->drawable("movePenTo"))
        return;
    data_->penX = x;
    data_->penY = y;
    data_->penTx = ToTwips(x);
    data_->penTy = ToTwips(y);
    // Only noted: the move goes out with the next edge's style change, so several moves in a row
    // collapse into the last.
    data_->moveWaiting = true;
}

void Shape::movePen(double dx, double dy) {
    // Relative to the unrounded unit pen, so repeated small moves do not pile up rounding.
    movePenTo(data_->penX + dx, data_->penY + dy);
}

void Shape::drawLineTo(double x, double y) {
    if (!data_->drawable("drawLineTo"))
        return;
    data_->lineTo(x, y);
}

void Shape::drawLine(double dx, double dy) {
    if (!data_->drawable("drawLine"))
        return;
    data_->lineTo(data_->penX + dx, data_->penY + dy);
}

void Shape::drawCurveTo(double controlX, double controlY, double anchorX, double anchorY) {
    if (!data_->drawable("drawCurveTo"))
        return;
    data_->curveTo(controlX, controlY, anchorX, anchorY);
}

void Shape::drawCurve(double controlDx, double controlDy, double anchorDx, double anchorDy) {
    if (!data_->drawable("drawCurve"))
        return;
    double cx = data_->penX + controlDx, cy = data_->penY + controlDy;
    // The anchor offset is measured from the control point, not from the pen, as in a curved edge
    // record's anchor deltas.
    data_->curveTo(cx, cy, cx + anchorDx, cy + anchorDy);
}

void Shape::drawCircle(double r) {
    if (!data_->drawable("drawCircle"))
        return;
    // A radius that is not positive, or NaN, draws nothing; otherwise the circle is centred on the
    // pen and uses the current styles.
    if (!(r > 0))
        return;
    double cx = data_->penX, cy = data_->penY;
    // Eight 45° arcs, clockwise on the screen (y down) from the top; each quadratic's
    // control point lies on the bisector at r / cos(22.5°).
    const double controlRadius = r / std::cos(kPi / 8);
    movePenTo(cx, cy - r);
    for (int i = 0; i < 8; ++i) {
        double a0 = i * kPi / 4, a1 = (i + 1) * kPi / 4, am = (a0 + a1) / 2;
        // Angle measured clockwise from 12 o'clock: point = (sin a, −cos a).
        data_->curveTo(cx + controlRadius * std::sin(am), cy - controlRadius * std::cos(am),
                       cx + r * std::sin(a1), cy - r * std::cos(a1));
    }
    // The pen returns to the centre as a waiting move, so another drawCircle from there draws a
    // concentric circle.
    movePenTo(cx, cy);
}

void Shape::end() {
    // Only blocks further drawing; records already made stay and define still writes them.
    data_->ended = true;
}

double Shape::penX() const {
    return data_->penX;
}
double Shape::penY() const {
    return data_->penY;
}

Bounds Shape::bounds() const {
    if (data_->bounds.empty())
        return {};
    // Twips back to units; a shape with no edge reports a default Bounds.
    return Bounds{data_->bounds.xMin / 20.0, data_->bounds.yMin / 20.0, data_->bounds.xMax / 20.0,
                  data_->bounds.yMax / 20.0};
}

void Shape::dependencies(std::vector<std::shared_ptr<const Character>>& out) const {
    // Lists each bitmap fill's bitmap, once per fill, so the movie defines it before define asks
    // for its id.
    for (const auto& f : data_->fills)
        if (f.bitmap)
            out.push_back(f.image);
}

void Shape::define(DefinitionContext& context, uint16_t id) const {
    // Every collected problem is reported as an error, clamps and replacements included, yet the
    // tag is still written.
    for (const auto& p : data_->problems)
        context.error(p);
    const Data& d = *data_;

    // The record kind: DefineShape3 where a colour carries alpha (a solid colour or line
    // with alpha other than 255, or a lossless bitmap, which may be transparent);
    // DefineShape2 for more than 255 styles; DefineShape otherwise.
    bool alpha = false;
    for (const auto& f : d.fills)
        alpha = alpha || (f.bitmap ? !f.image->isJpeg() : f.color.a != 255);
    for (const auto& l : d.lines)
        alpha = alpha || l.color.a != 255;
    // A count of 255 already needs the escape form, since a 0xFF count byte announces a 16-bit
    // count that DefineShape cannot carry; 300 fills are written as 0xFF then 300.
    bool extendedCounts = d.fills.size() >= 255 || d.lines.size() >= 255;
    int version = alpha ? 3 : extendedCounts ? 2 : 1;
    if (d.fills.size() > 65535 || d.lines.size() > 65535) {
        context.error("shape: more than 65535 fill or line styles");
        return;
    }

    std::vector<uint8_t> body;
    ByteWriter w(body);
    w.u16(id);
    Rect rect;
    // Floor and ceiling turn the padded bounds into whole twips that still contain them; with no
    // edge the rect stays all zero.
    if (!d.bounds.empty()) {
        rect.xMin = static_cast<int32_t>(std::floor(d.bounds.xMin));
        rect.yMin = static_cast<int32_t>(std::floor(d.bounds.yMin));
        rect.xMax = static_cast<int32_t>(std::ceil(d.bounds.xMax));
        rect.yMax = static_cast<int32_t>(std::ceil(d.bounds.yMax));
    }
    WriteRect(body, rect);

    // FILLSTYLEARRAY
    auto count = [&](size_t n) {
        if (n < 255) {
            w.u8(static_cast<uint32_t>(n));
        } else {
            w.u8(0xFF);
            w.u16(static_cast<uint32_t>(n));
        }
    };
    count(d.fills.size());
    for (const auto& f : d.fills) {
        if (!f.bitmap) {
            w.u8(0x00);
            if (version >= 3)
                WriteRgba(body, f.color);
            else
                WriteRgb(body, f.color);
        } else {
            w.u8(f.type);
            // The bitmap's id comes from the movie, which defined it through dependencies.
            w.u16(context.idOf(*f.image));
            // One bitmap pixel per unit: bitmap pixels to twips, after the placement.
            const Matrix& m = f.placement;
            // With the identity placement a becomes 20 × 65536: one bitmap pixel spans 20 twips,
            // one unit.
            WriteMatrixFixed(body, ToFixed16(m.a * 20), ToFixed16(m.b * 20), ToFixed16(m.c * 20),
                             ToFixed16(m.d * 20), ToTwips(m.tx), ToTwips(m.ty));
        }
    }
    // LINESTYLEARRAY
    count(d.lines.size());
    for (const auto& l : d.lines) {
        // The width is already stored in twips.
        w.u16(l.width);
        if (version >= 3)
            WriteRgba(body, l.color);
        else
            WriteRgb(body, l.color);
    }
    // Style indices in the records take as many bits as the largest index needs, which is each
    // list's count.
    WriteShapeRecords(body, d.records, BitsUB(static_cast<uint32_t>(d.fills.size())),
                      BitsUB(static_cast<uint32_t>(d.lines.size())));
    // The version picked above also decides RGBA or RGB colours in both style arrays.
    uint16_t code = version == 3   ? Tag::DefineShape3
                    : version == 2 ? Tag::DefineShape2
                                   : Tag::DefineShape;
    context.addTag(code, body);
}

}  // namespace lv::swf
