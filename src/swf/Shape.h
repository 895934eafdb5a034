#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/Bitmap.h"
#include "swf/Character.h"
#include "swf/Color.h"
#include "swf/Matrix.h"

namespace lv::swf {

// Bitmap fill types (SWF fill style types).
namespace BitmapFillType {
constexpr uint8_t Repeating = 0x40;
constexpr uint8_t Clipped = 0x41;
constexpr uint8_t RepeatingHard = 0x42;  // not smoothed
constexpr uint8_t ClippedHard = 0x43;    // not smoothed
}  // namespace BitmapFillType

// A fill added to a shape; the default one is "no fill".
class FillStyle {
public:
    FillStyle() = default;
    bool isNone() const { return index_ == 0; }

private:
    friend class Shape;
    FillStyle(const void* owner, int index) : owner_(owner), index_(index) {}
    const void* owner_ = nullptr;
    int index_ = 0;  // 1-based index into the shape's fill styles
};

// Exact bounds in movie units.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// A shape character (DefineShape, or DefineShape3 when any colour has alpha other than
// 255; DefineShape2 when it needs more than 255 fill or line styles). Coordinates are
// movie units (20 twips), y downwards; the pen starts at (0, 0).
//
// Drawing follows the SWF model: each edge carries the current line style and the
// current left and right fills. For a path drawn clockwise on the screen the inside is
// on the right, so closed outlines usually take setRightFill.
class Shape : public Character {
public:
    Shape();
    ~Shape() override;

    // Line style for the following edges: width in units (0 or less: no line), colour.
    void setLine(double width, Rgba color);
    void setNoLine() { setLine(0, Rgba{}); }

    FillStyle addSolidFill(Rgba color);
    // One bitmap pixel per unit, the bitmap's top-left corner at the shape's origin,
    // further transformed by `placement` (in units) in the second form.
    FillStyle addBitmapFill(std::shared_ptr<const Bitmap> bitmap,
                            uint8_t type = BitmapFillType::Clipped);
    FillStyle addBitmapFill(std::shared_ptr<const Bitmap> bitmap, uint8_t type,
                            const Matrix& placement);

    // Fills for the following edges: right = FillStyle1, left = FillStyle0.
    void setRightFill(FillStyle fill);
    void setLeftFill(FillStyle fill);

    void movePenTo(double x, double y);
    void movePen(double dx, double dy);
    void drawLineTo(double x, double y);
    void drawLine(double dx, double dy);
    // Quadratic curve: control point, then anchor (end) point, both absolute...
    void drawCurveTo(double controlX, double controlY, double anchorX, double anchorY);
    // ...or relative: the control point from the pen, the anchor from the control point
    // (as the SWF curved edge record stores them).
    void drawCurve(double controlDx, double controlDy, double anchorDx, double anchorDy);
    // A circle of radius r around the pen: eight quadratic curves drawn clockwise on the
    // screen from the top (so the right fill is the inside); the pen ends where it was,
    // at the centre.
    void drawCircle(double r);
    // Finishes the shape; later drawing calls are ignored (and reported when the shape is
    // defined). A shape that was not ended is ended when a movie defines it.
    void end();

    double penX() const;
    double penY() const;
    // The exact bounds of every edge drawn so far, including half of the widest line
    // width. All zero for an empty shape.
    Bounds bounds() const;

    void dependencies(std::vector<std::shared_ptr<const Character>>& out) const override;
    void define(DefinitionContext& context, uint16_t id) const override;

    struct Data;  // the records, in Shape.cpp

private:
    std::unique_ptr<Data> data_;
};

}  // namespace lv::swf
