// Shapes: records and the choice of edge encodings, fills and lines, the record kind
// (DefineShape or DefineShape3 for alpha), exact bounds.

#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "swf/Movie.h"
#include "swf/Shape.h"

namespace lv::swf {
namespace {

using test::DecodedRecord;

// Puts `shape` alone into a movie and returns its decoded definition.
test::DecodedShape Define(const std::shared_ptr<Shape>& shape, int* code = nullptr) {
    // Builds a one-frame movie holding only `shape`, reparses its bytes and decodes the first tag
    // with code 2, 22 or 32 (DefineShape, DefineShape2, DefineShape3). The chosen code is written
    // through `code` so tests can check which record kind the shape picked.
    Movie movie;
    movie.add(shape);
    movie.nextFrame();
    auto parsed = test::ReadMovie(movie.toBytes());
    for (const auto& tag : parsed.tags) {
        if (tag.code == 2 || tag.code == 22 || tag.code == 32) {
            if (code)
                *code = tag.code;
            return test::DecodeShape(tag);
        }
    }
    // Reached only when no shape-definition tag was emitted; the test is marked failed and an
    // empty decoded shape is returned, so the caller's size assertions stop it.
    ADD_FAILURE() << "no shape tag";
    return {};
}

TEST(Shape, FilledRectangleAsTheNavigationBarDrawsIt) {
    auto shape = std::make_shared<Shape>();
    auto fill = shape->addSolidFill(Rgba{196, 196, 196, 255});
    shape->setRightFill(fill);
    shape->movePenTo(0, 0);
    shape->drawLine(109, 0);
    shape->drawLine(0, 31);
    shape->drawLine(-109, 0);
    shape->drawLine(0, -31);
    shape->end();

    int code = 0;
    auto s = Define(shape, &code);
    EXPECT_EQ(code, 2);  // opaque: DefineShape
    EXPECT_EQ(s.bounds.xMin, 0);
    EXPECT_EQ(s.bounds.xMax, 109 * 20);
    EXPECT_EQ(s.bounds.yMin, 0);
    EXPECT_EQ(s.bounds.yMax, 31 * 20);
    ASSERT_EQ(s.fills.size(), 1u);
    EXPECT_EQ(s.fills[0].type, 0);
    EXPECT_EQ(s.fills[0].r, 196);
    EXPECT_TRUE(s.lines.empty());
    // Six records: one style change that moves the pen and selects fill 1, the four edges, and the
    // end record.
    ASSERT_EQ(s.records.size(), 6u);
    EXPECT_EQ(s.records[0].kind, DecodedRecord::Style);
    EXPECT_TRUE(s.records[0].hasMove);  // movePenTo(0, 0) is written
    EXPECT_EQ(s.records[0].moveX, 0);
    EXPECT_TRUE(s.records[0].hasFill1);
    // Fill indices in records are 1-based into the fill list; 0 means no fill, as the
    // left-and-right-fills test shows.
    EXPECT_EQ(s.records[0].fill1, 1u);
    EXPECT_FALSE(s.records[0].hasFill0);
    EXPECT_FALSE(s.records[0].hasLine);
    // Axis-aligned edges take the short forms.
    EXPECT_EQ(s.records[1].kind, DecodedRecord::Straight);
    EXPECT_FALSE(s.records[1].general);
    EXPECT_FALSE(s.records[1].vertical);
    // 109 units × 20 twips per unit = 2180 twips.
    EXPECT_EQ(s.records[1].dx, 2180);
    EXPECT_TRUE(s.records[2].vertical);
    EXPECT_EQ(s.records[2].dy, 620);
    EXPECT_EQ(s.records[3].dx, -2180);
    EXPECT_EQ(s.records[4].dy, -620);
    EXPECT_EQ(s.records[5].kind, DecodedRecord::End);
}

TEST(Shape, DiagonalLinesUseTheGeneralFormAndFewestBits) {
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{0, 0, 0, 255});
    shape->drawLine(3, 4);      // 60, 80 twips: 8 bits
    shape->drawLineTo(3, 400);  // vertical, 7920 twips: 14 bits
    auto s = Define(shape);
    ASSERT_EQ(s.records.size(), 4u);
    EXPECT_TRUE(s.records[0].hasLine);
    EXPECT_EQ(s.records[0].line, 1u);
    EXPECT_FALSE(s.records[0].hasMove);  // the pen starts at the origin
    EXPECT_TRUE(s.records[1].general);
    // 60 and 80 fit in 7 magnitude bits plus a sign bit, so 8 bits suffice for the pair.
    EXPECT_EQ(s.records[1].numBits, 8);
    EXPECT_EQ(s.records[1].dx, 60);
    EXPECT_EQ(s.records[1].dy, 80);
    EXPECT_FALSE(s.records[2].general);
    EXPECT_TRUE(s.records[2].vertical);
    // The vertical edge from (3, 4) to (3, 400) is 396 units = 7920 twips; 7920 < 2^13 = 8192, so
    // 13 bits plus a sign bit.
    EXPECT_EQ(s.records[2].numBits, 14);
    EXPECT_EQ(s.records[2].dy, 7920);
}

TEST(Shape, AbsoluteAndRelativeDrawingAgreeAndDoNotDrift) {
    // Thirds of a unit do not add up in twips; positions are rounded, not deltas.
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{});
    for (int i = 0; i < 30; ++i)
        shape->drawLine(1.0 / 3.0, 0);
    auto s = Define(shape);
    // Sum the decoded deltas to recover where the pen ended in twips.
    int32_t x = 0;
    for (const auto& r : s.records)
        if (r.kind == DecodedRecord::Straight)
            x += r.dx;
    // Each third of a unit is about 6.67 twips; rounding each delta would give 7 × 30 = 210, while
    // rounding each absolute position gives round(30 × 20 / 3) = 200.
    EXPECT_EQ(x, 200);  // 10 units
    // The pen itself is kept unrounded in units, so only floating error separates it from 10.
    EXPECT_NEAR(shape->penX(), 10.0, 1e-9);
}

TEST(Shape, ZeroLengthEdgesAreLeftOut) {
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{});
    shape->drawLine(0, 0);
    shape->drawLine(0.01, 0);  // a fifth of a twip
    shape->drawCurve(0, 0, 0, 0);
    auto s = Define(shape);
    // Not even the line-style record is written: with no edge emitted, only the end record
    // remains. 0.01 unit is 0.2 twip, which rounds to no movement.
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].kind, DecodedRecord::End);
}

TEST(Shape, CurvesStoreControlThenAnchorDeltas) {
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{});
    shape->drawCurveTo(10, -10, 20, 0);
    shape->drawCurve(5, 5, 5, -5);  // control from the pen, anchor from the control
    auto s = Define(shape);
    // Style record, two curves and the end record.
    ASSERT_EQ(s.records.size(), 4u);
    EXPECT_EQ(s.records[1].kind, DecodedRecord::Curved);
    EXPECT_EQ(s.records[1].dx, 200);
    EXPECT_EQ(s.records[1].dy, -200);
    EXPECT_EQ(s.records[1].ax, 200);
    EXPECT_EQ(s.records[1].ay, 200);
    // The second curve starts at (20, 0): its control is (25, 5), i.e. +100, +100 twips, and its
    // anchor (30, 0) is +100, -100 from that control.
    EXPECT_EQ(s.records[2].dx, 100);
    EXPECT_EQ(s.records[2].dy, 100);
    EXPECT_EQ(s.records[2].ax, 100);
    EXPECT_EQ(s.records[2].ay, -100);
    EXPECT_DOUBLE_EQ(shape->penX(), 30);
    EXPECT_DOUBLE_EQ(shape->penY(), 0);
}

TEST(Shape, BoundsAreExactForCurvesAndIncludeHalfTheLineWidth) {
    auto curve = std::make_shared<Shape>();
    auto fill = curve->addSolidFill(Rgba{});
    curve->setRightFill(fill);
    // The quadratic's y is 2t(1 - t)(-10), lowest at t = 0.5 where it is -5, so the bounds are not
    // the control point's -10.
    curve->drawCurveTo(10, -10, 20, 0);  // highest point at y = -5, not at the control point
    Bounds b = curve->bounds();
    EXPECT_DOUBLE_EQ(b.xMin, 0);
    EXPECT_DOUBLE_EQ(b.xMax, 20);
    EXPECT_DOUBLE_EQ(b.yMin, -5);
    EXPECT_DOUBLE_EQ(b.yMax, 0);

    auto lined = std::make_shared<Shape>();
    lined->setLine(2, Rgba{255, 0, 0, 255});  // 40 twips: 20 on each side
    lined->drawLine(100, 0);
    lined->drawLine(0, 50);
    b = lined->bounds();
    // A 2-unit line adds 1 unit on every side of the path's box from (0, 0) to (100, 50).
    EXPECT_DOUBLE_EQ(b.xMin, -1);
    EXPECT_DOUBLE_EQ(b.xMax, 101);
    EXPECT_DOUBLE_EQ(b.yMin, -1);
    EXPECT_DOUBLE_EQ(b.yMax, 51);
    auto s = Define(lined);
    // In the written tag the same bounds appear in twips: -1 × 20 and 101 × 20.
    EXPECT_EQ(s.bounds.xMin, -20);
    EXPECT_EQ(s.bounds.xMax, 2020);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].width, 40);
    EXPECT_EQ(s.lines[0].r, 255);

    // A shape with no edges reports zero bounds rather than an inverted box.
    EXPECT_DOUBLE_EQ(std::make_shared<Shape>()->bounds().xMax, 0);  // empty shape
}

TEST(Shape, CircleAroundThePenIsEightCurvesClockwiseFromTheTop) {
    auto shape = std::make_shared<Shape>();
    auto fill = shape->addSolidFill(Rgba{64, 64, 64, 255});
    shape->setRightFill(fill);
    shape->movePenTo(16, 16);
    shape->drawCircle(12);
    EXPECT_DOUBLE_EQ(shape->penX(), 16);
    EXPECT_DOUBLE_EQ(shape->penY(), 16);
    Bounds b = shape->bounds();
    // The tolerance allows for the circle being approximated by curves rather than drawn exactly.
    EXPECT_NEAR(b.xMin, 4, 0.05);
    EXPECT_NEAR(b.xMax, 28, 0.05);
    EXPECT_NEAR(b.yMin, 4, 0.05);
    EXPECT_NEAR(b.yMax, 28, 0.05);
    auto s = Define(shape);
    // One style record with the move, eight curves and the end record.
    ASSERT_EQ(s.records.size(), 10u);
    EXPECT_TRUE(s.records[0].hasMove);
    // Radius 12 above centre (16, 16) is (16, 4), which is (320, 80) in twips.
    EXPECT_EQ(s.records[0].moveX, 320);
    EXPECT_EQ(s.records[0].moveY, 80);  // the top of the circle
    // Adding control and anchor deltas of all eight curves must bring the pen back to the start.
    int32_t x = 320, y = 80;
    for (int i = 1; i <= 8; ++i) {
        ASSERT_EQ(s.records[i].kind, DecodedRecord::Curved);
        x += s.records[i].dx + s.records[i].ax;
        y += s.records[i].dy + s.records[i].ay;
    }
    EXPECT_EQ(x, 320);  // closed
    EXPECT_EQ(y, 80);
    // From the top, moving right first means clockwise when y grows downward, as it does in these
    // bounds.
    EXPECT_GT(s.records[1].dx, 0);  // heads right first: clockwise on the screen
}

TEST(Shape, LeftAndRightFillsAndStyleChanges) {
    auto shape = std::make_shared<Shape>();
    auto a = shape->addSolidFill(Rgba{255, 0, 0, 255});
    auto b = shape->addSolidFill(Rgba{0, 255, 0, 255});
    auto c = shape->addSolidFill(Rgba{0, 0, 255, 255});
    shape->setRightFill(a);
    shape->setLeftFill(b);
    shape->drawLine(10, 0);
    shape->setRightFill(c);
    shape->setRightFill(c);  // no change: no second record
    shape->drawLine(0, 10);
    shape->setLeftFill(FillStyle{});
    shape->drawLine(-10, 0);
    auto s = Define(shape);
    ASSERT_EQ(s.fills.size(), 3u);
    // Records: style (fills 1 and 2), edge, style (fill1 = 3), edge, style (fill0 cleared), edge,
    // end.
    ASSERT_EQ(s.records.size(), 7u);
    EXPECT_TRUE(s.records[0].hasFill0 && s.records[0].hasFill1);
    EXPECT_EQ(s.records[0].fill1, 1u);
    EXPECT_EQ(s.records[0].fill0, 2u);
    EXPECT_EQ(s.records[2].kind, DecodedRecord::Style);
    EXPECT_TRUE(s.records[2].hasFill1);
    // Only the fill that changed is written; the left fill stays as before.
    EXPECT_FALSE(s.records[2].hasFill0);
    EXPECT_EQ(s.records[2].fill1, 3u);
    EXPECT_TRUE(s.records[4].hasFill0);
    // An empty FillStyle clears the left fill and is written as index 0.
    EXPECT_EQ(s.records[4].fill0, 0u);
}

TEST(Shape, AlphaSelectsDefineShape3WithRgbaColours) {
    auto shape = std::make_shared<Shape>();
    auto fill = shape->addSolidFill(Rgba{10, 20, 30, 128});
    shape->setRightFill(fill);
    shape->setLine(1, Rgba{1, 2, 3, 255});
    shape->drawLine(10, 0);
    shape->drawLine(0, 10);
    int code = 0;
    auto s = Define(shape, &code);
    // Any colour below full alpha selects DefineShape3, and then every colour, fill or line, is
    // written with alpha.
    EXPECT_EQ(code, 32);
    ASSERT_EQ(s.fills.size(), 1u);
    EXPECT_EQ(s.fills[0].a, 128);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].a, 255);  // written as RGBA too

    auto lineAlpha = std::make_shared<Shape>();
    // A transparent line alone, with no fills at all, is enough to select DefineShape3.
    lineAlpha->setLine(1, Rgba{0, 0, 0, 0});
    lineAlpha->drawLine(5, 5);
    Define(lineAlpha, &code);
    EXPECT_EQ(code, 32);
}

TEST(Shape, MoreThan254FillsNeedDefineShape2) {
    auto shape = std::make_shared<Shape>();
    for (int i = 0; i < 300; ++i) {
        // The cast wraps at 256 so some colours repeat, yet each call still adds a new fill, as
        // the count of 300 shows.
        shape->setRightFill(shape->addSolidFill(Rgba{static_cast<uint8_t>(i), 0, 0, 255}));
        shape->movePenTo(i, 0);
        shape->drawLine(1, 0);
    }
    int code = 0;
    auto s = Define(shape, &code);
    // All colours are opaque, so DefineShape3 is not needed; 300 fills need DefineShape2's larger
    // fill count.
    EXPECT_EQ(code, 22);
    EXPECT_EQ(s.fills.size(), 300u);
    EXPECT_EQ(s.records.back().kind, DecodedRecord::End);
}

TEST(Shape, EdgesLongerThanSeventeenBitsAreSplit) {
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{});
    // 100000 twips cannot be held in 17 signed bits, whose largest value is 65535.
    shape->drawLine(5000, 0);  // 100000 twips
    shape->drawCurve(5000, 0, 0, 5000);
    auto s = Define(shape);
    int32_t x = 0, y = 0;
    int straight = 0, curved = 0;
    for (const auto& r : s.records) {
        if (r.kind == DecodedRecord::Straight) {
            ++straight;
            EXPECT_LE(r.numBits, 17);
            x += r.dx;
            y += r.dy;
        } else if (r.kind == DecodedRecord::Curved) {
            ++curved;
            EXPECT_LE(r.numBits, 17);
            x += r.dx + r.ax;
            y += r.dy + r.ay;
        }
    }
    // The straight edge splits into two pieces of at most 17 bits each; the curve, 100000 twips to
    // its control and 100000 more to its anchor, splits into two or more curves.
    EXPECT_EQ(straight, 2);
    EXPECT_GE(curved, 2);
    // The pieces must still add up to the whole path: 100000 + 100000 across and 100000 down.
    EXPECT_EQ(x, 200000);
    EXPECT_EQ(y, 100000);
}

TEST(Shape, DrawingAfterEndIsIgnoredAndReported) {
    auto shape = std::make_shared<Shape>();
    shape->setLine(1, Rgba{});
    shape->drawLine(10, 0);
    shape->end();
    shape->drawLine(0, 10);
    Movie movie;
    std::vector<std::string> errors;
    // Only the second handler member is set; it collects the text of each reported problem.
    movie.setMessageHandler({nullptr, [&](const std::string& e) { errors.push_back(e); }});
    movie.add(shape);
    // The drawing after end() is reported once, when the shape is added to the movie.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("after end()"), std::string::npos);
    // The ignored vertical edge adds nothing to the bounds; only the first line's half width, 0.5
    // units, reaches below y = 0.
    EXPECT_DOUBLE_EQ(shape->bounds().yMax, 0.5);  // only half the line width below y = 0
}

}  // namespace
}  // namespace lv::swf
