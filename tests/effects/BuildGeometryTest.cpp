// The geometry of every mechanism at chosen frames, read from the placement matrices of
// the written movie and compared with the formulas of the effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "EffectTestSupport.h"
#include "compose/records/DepthPlan.h"

namespace lv::test {
namespace {

// The stage size the movies are written with; several expected positions use a full width or
// height of it as the distance off the stage.
constexpr int kW = 720, kH = 540;
// The tolerance sits just above one twip, 1/20 = 0.05 pixel, so a position rounded to the nearest
// twip still passes.
constexpr double kTwip = 0.051;  // positions are stored in twips

// One rendered effect: its box, the layer and movie built for it, the parsed movie and its
// replayed main timeline. The box's a and b are its left and top, and c and d its width and
// height, as the expected values below use them.
struct Rendered {
    Box box;
    CompositionLayer layer;
    StepMovie built;
    SwfMovie movie;
    std::vector<DisplayList> frames;
    // Index into frames of the effect's first frame, taken from the count of frames written before
    // the effect.
    int first = 0;

    // The display list of the effect's frame i (0: its start frame).
    const DisplayList& frame(int i) const { return frames.at(first + i); }
    // The mask clip's frames.
    std::vector<DisplayList> clipFrames() const {
        // Takes the first placement that clips (clipDepth above zero) and whose character is a
        // sprite, and replays that sprite's own timeline, so clip frames count from the clip's
        // start, not the movie's.
        for (const SwfPlacement& place : movie.timeline.placements)
            if (place.clipDepth > 0)
                if (const SwfSprite* sprite = FindSprite(movie, place.characterId))
                    return Replay(sprite->timeline);
        // With no such placement the test is marked failed and an empty list comes back, so a
        // following size assertion fails too.
        ADD_FAILURE() << "no mask clip";
        return {};
    }
    // The same search as clipFrames, but it returns the sprite itself and throws when none is
    // found.
    const SwfSprite& maskClip() const {
        for (const SwfPlacement& place : movie.timeline.placements)
            if (place.clipDepth > 0)
                if (const SwfSprite* sprite = FindSprite(movie, place.characterId))
                    return *sprite;
        throw std::runtime_error("no mask clip");
    }
};

// Renders the effect in box and expects the build to report no errors, then parses the bytes back
// and replays the main timeline so that each frame's items can be read by depth.
Rendered Render(int effect, Box box = {200, 150, 260, 180}) {
    Rendered r;
    r.box = box;
    r.layer = MakeStepLayer(box);
    r.built = RenderStepMovie(effect, r.layer, box, kW, kH);
    EXPECT_EQ(r.built.errors, 0);
    r.movie = ParseSwf(r.built.bytes);
    r.frames = Replay(r.movie.timeline);
    r.first = r.built.framesBeforeEffect;
    return r;
}

TEST(BuildGeometry, FlyOffsetShrinksByATwentiethAFrame) {
    struct Case {
        int value, sx, sy;
    };
    // Each case gives an effect value and the side of its start offset on each axis, as -1, 0 or 1
    // times the stage size. The offset falls by 5 % a frame: at frame 10 the factor is 1 - 0.5 =
    // 0.5, so sx = -1 puts tx at 200 - 360 = -160.
    for (Case c : {Case{3329, -1, 0}, Case{3330, 0, -1}, Case{3331, 1, 0}, Case{3332, 0, 1},
                   Case{3336, 1, 1}, Case{3333, -1, -1}, Case{3343, 1, 0}}) {
        SCOPED_TRACE(c.value);
        Rendered r = Render(c.value);
        for (int i = 0; i < 20; ++i) {
            // stepDepths[0] is the depth of the layer's first entry, the picture; at() throws, and
            // so fails the test, when nothing is shown there.
            const ShownItem& item = r.frame(i).at(r.built.stepDepths[0]);
            EXPECT_NEAR(item.tx, r.box.a + (1 - 0.05 * i) * c.sx * kW, kTwip) << "frame " << i;
            EXPECT_NEAR(item.ty, r.box.b + (1 - 0.05 * i) * c.sy * kH, kTwip) << "frame " << i;
        }
    }
}

TEST(BuildGeometry, FlashOnceShowsFifteenFramesThenHides) {
    Rendered r = Render(3842);
    // Before the flash the picture sits one stage height below its place. At frames 1 to 15 it is
    // at the box's top, and the movie's last frame, the stop frame after the effect, has it moved
    // down again.
    EXPECT_NEAR(r.frame(0).at(r.built.stepDepths[0]).ty, r.box.b + kH, kTwip);
    for (int i = 1; i <= 15; ++i)
        EXPECT_NEAR(r.frame(i).at(r.built.stepDepths[0]).ty, r.box.b, kTwip) << i;
    EXPECT_NEAR(r.frames.back().at(r.built.stepDepths[0]).ty, r.box.b + kH, kTwip);
}

// The share of the box [lo, hi) that the pieces at `pieces` cover along one axis.
double Covered(double lo, double hi, const std::vector<std::pair<double, double>>& pieces) {
    // Every piece is clamped to the box first, so a piece wholly outside gives an empty span that
    // is skipped below.
    std::vector<std::pair<double, double>> spans;
    for (auto [from, to] : pieces)
        spans.emplace_back(std::max(lo, from), std::min(hi, to));
    std::sort(spans.begin(), spans.end());
    // A sweep over the spans sorted by start: reach is the furthest end counted so far, so
    // overlaps count once. Example: box [0, 10) with pieces (-5, 3) and (2, 6) gives spans (0, 3)
    // and (2, 6), counted as 3 + 3, a share of 0.6.
    double covered = 0, reach = lo;
    for (auto [from, to] : spans) {
        from = std::max(from, reach);
        if (to > from) {
            covered += to - from;
            reach = to;
        }
    }
    // Callers pass a box with hi above lo.
    return covered / (hi - lo);
}

TEST(BuildGeometry, WipeRevealsAFurtherTwentiethEachClipFrame) {
    for (int value : {2817, 2818, 2819, 2820}) {
        SCOPED_TRACE(value);
        Rendered r = Render(value);
        const Box& b = r.box;
        std::vector<DisplayList> clip = r.clipFrames();
        // Twenty clip frames that each reveal a further twentieth, then one closing frame.
        ASSERT_EQ(clip.size(), 21u);
        for (int k = 1; k <= 21; ++k) {
            const ShownItem& piece = clip[k - 1].at(5);  // after the four fixed rectangles
            // 2817 and 2819 move the piece across, so coverage is measured along x; the others
            // along y. The piece is as large as the box, so its offset alone sets the share: at
            // clip frame 11 it is (11 - 1) / 20 = 0.5.
            const bool across = value == 2817 || value == 2819;
            const double share = across ? Covered(b.a, b.a + b.c, {{piece.tx, piece.tx + b.c}})
                                        : Covered(b.b, b.b + b.d, {{piece.ty, piece.ty + b.d}});
            EXPECT_NEAR(share, k <= 20 ? (k - 1) / 20.0 : 1.0, 1e-3) << "clip frame " << k;
        }
    }
}

TEST(BuildGeometry, BoxInIsWholeFromTheEleventhClipFrame) {
    Rendered r = Render(3074);
    const Box& b = r.box;
    std::vector<DisplayList> clip = r.clipFrames();
    ASSERT_EQ(clip.size(), 21u);
    for (int k = 1; k <= 21; ++k) {
        const DisplayList& f = clip[k - 1];
        // Pieces 5..8: top, right, bottom, left.
        const double vertical = Covered(
            b.b, b.b + b.d, {{f.at(5).ty, f.at(5).ty + b.d}, {f.at(7).ty, f.at(7).ty + b.d}});
        const double horizontal = Covered(
            b.a, b.a + b.c, {{f.at(6).tx, f.at(6).tx + b.c}, {f.at(8).tx, f.at(8).tx + b.c}});
        EXPECT_NEAR(vertical, std::min(1.0, (k - 1) / 10.0), 1e-3) << k;
        EXPECT_NEAR(horizontal, std::min(1.0, (k - 1) / 10.0), 1e-3) << k;
    }
}

TEST(BuildGeometry, BoxOutGrowsCentredOnTheBox) {
    Rendered r = Render(3073);
    const Box& b = r.box;
    std::vector<DisplayList> clip = r.clipFrames();
    // 19 clip frames at scale 0.05 k both ways: k = 10 gives 0.5, and keeping the centre at 200 +
    // 130 = 330 puts tx at 330 - 65 = 265.
    ASSERT_EQ(clip.size(), 19u);
    for (int k = 1; k <= 19; ++k) {
        const ShownItem& piece = clip[k - 1].at(5);
        const double s = 0.05 * k;
        EXPECT_NEAR(piece.a, s, 1e-4) << k;
        EXPECT_NEAR(piece.d, s, 1e-4) << k;
        EXPECT_NEAR(piece.tx + s * b.c / 2, b.a + b.c / 2, kTwip) << k;
        EXPECT_NEAR(piece.ty + s * b.d / 2, b.b + b.d / 2, kTwip) << k;
    }
}

TEST(BuildGeometry, StageMaskLeavesTheStageOutsideTheBox) {
    Rendered r = Render(2819);
    const Box& b = r.box;
    const std::vector<DisplayList> clip = r.clipFrames();
    const DisplayList& f = clip.at(0);
    // Above, left, right, below: their bounds in stage coordinates.
    const double expected[4][4] = {{b.a, 0, b.a + b.c, b.b},
                                   {0, 0, b.a, kH},
                                   {b.a + b.c, 0, kW, kH},
                                   {b.a, b.b + b.d, b.a + b.c, kH}};
    for (int i = 0; i < 4; ++i) {
        // Depths 1 to 4 hold the four rectangles that together cover the stage except the box.
        // ShapeBounds is in twips, hence the division by 20 before adding the placement's offset.
        const ShownItem& item = f.at(i + 1);
        const SwfRect bounds = ShapeBounds(r.movie, item.character);
        // The bounds include half the line width of one unit.
        EXPECT_NEAR(item.tx + bounds.xMin / 20.0, expected[i][0] - 0.5, kTwip) << i;
        EXPECT_NEAR(item.ty + bounds.yMin / 20.0, expected[i][1] - 0.5, kTwip) << i;
        EXPECT_NEAR(item.tx + bounds.xMax / 20.0, expected[i][2] + 0.5, kTwip) << i;
        EXPECT_NEAR(item.ty + bounds.yMax / 20.0, expected[i][3] + 0.5, kTwip) << i;
    }
}

TEST(BuildGeometry, PeekSlidesTheCopiesInByTenths) {
    Rendered r = Render(3337);
    // The first copy starts one box width left of the box and slides back a tenth of that width
    // per frame: k = 6 gives 200 - 0.5 × 260 = 70, and k = 11 gives 200.
    for (int k = 1; k <= 11; ++k) {
        const ShownItem& copy = r.frame(k).at(depth::kCopyFirst);
        EXPECT_NEAR(copy.tx, r.box.a - std::max(0.0, 1 - 0.1 * (k - 1)) * r.box.c, kTwip) << k;
    }
}

TEST(BuildGeometry, SplitOutBandGrowsByTenths) {
    Rendered r = Render(3585);
    for (int k = 1; k <= 10; ++k) {
        const ShownItem& mask = r.frame(k).at(depth::kCopyMask);
        // The mask's y scale grows a tenth per frame while its top rises 0.05 of the box height
        // per frame from the box's middle: k = 1 puts it at 150 + 90 = 240, k = 10 at 240 - 81 =
        // 159.
        EXPECT_NEAR(mask.d, 0.1 * k, 1e-4) << k;
        EXPECT_NEAR(mask.ty, r.box.b + 0.5 * r.box.d - (k - 1) * 0.05 * r.box.d, kTwip) << k;
    }
}

TEST(BuildGeometry, SplitInClosesHalfTheBoxFromEachSide) {
    Rendered r = Render(3588);
    std::vector<DisplayList> clip = r.clipFrames();
    ASSERT_EQ(clip.size(), 11u);
    for (int k = 1; k <= 11; ++k) {
        // The pieces at depths 1 and 2 close in from both sides; their joint coverage grows a
        // tenth a frame, none at the first clip frame and whole at the eleventh.
        const double share = Covered(r.box.a, r.box.a + r.box.c,
                                     {{clip[k - 1].at(1).tx, clip[k - 1].at(1).tx + r.box.c},
                                      {clip[k - 1].at(2).tx, clip[k - 1].at(2).tx + r.box.c}});
        EXPECT_NEAR(share, (k - 1) / 10.0, 1e-3) << k;
    }
}

TEST(BuildGeometry, BlindsSlatsGrowToASixth) {
    Rendered r = Render(769);
    std::vector<DisplayList> clip = r.clipFrames();
    ASSERT_EQ(clip.size(), 11u);
    // Slat spacing in whole pixels, 180 / 6 = 30, so slat i sits at y = 30 i in the clip's own
    // coordinates, not offset by the box's top.
    const int s = static_cast<int>(r.box.d / 6);
    for (int k = 1; k <= 11; ++k)
        for (int i = 0; i < 6; ++i) {
            const ShownItem& slat = clip[k - 1].at(i + 1);
            // The y scale is the clip frame's number less one but never below one: k = 1 and k = 2
            // both give 1, k = 11 gives 10.
            EXPECT_NEAR(slat.d, std::max(1, k - 1), 1e-4) << k;
            EXPECT_NEAR(slat.ty, i * s, kTwip);
        }
}

TEST(BuildGeometry, CheckerboardCellsWidenByTenths) {
    Rendered r = Render(1025);
    std::vector<DisplayList> clip = r.clipFrames();
    ASSERT_EQ(clip.size(), 10u);
    // Seven cells in each of five rows and eight in each of five others: 75 cells in the first
    // clip frame.
    EXPECT_EQ(clip[0].size(), 7u * 5 + 8u * 5);
    for (int k = 1; k <= 10; ++k)
        for (const auto& [depth, cell] : clip[k - 1])
            EXPECT_NEAR(cell.a, 0.1 * k, 1e-4) << k;
    // Odd rows start half a cell to the left.
    const double w = r.box.c / 7;
    // Depth 36 is the first cell after the 7 × 5 count; with w = 260 / 7 ≈ 37.14 it sits at x ≈
    // -18.57 and one row height, 180 / 10 = 18, down.
    EXPECT_NEAR(clip[0].at(36).tx, -w / 2, kTwip);
    EXPECT_NEAR(clip[0].at(36).ty, r.box.d / 10, kTwip);
}

TEST(BuildGeometry, RandomBarsCoverEveryRowOnceInBatches) {
    for (double height : {180.0, 7.0}) {
        Rendered r = Render(2305, Box{200, 150, 260, height});
        const int n = static_cast<int>(height);
        std::vector<DisplayList> clip = r.clipFrames();
        // Each clip frame adds k bars, a tenth of the rows but at least one: 180 rows give k = 18
        // and 179 / 18 + 2 = 11 clip frames, 7 rows give k = 1 and 8 clip frames.
        const int k = std::max(1, n / 10);
        ASSERT_EQ(static_cast<int>(clip.size()), (n - 1) / k + 2);
        EXPECT_EQ(clip[0].size(), 1u);
        // The first clip frame holds one item and frame f holds f batches more, capped at n; the
        // last frame is left out of this count.
        for (size_t f = 1; f + 1 < clip.size(); ++f)
            EXPECT_EQ(clip[f].size(), std::min<size_t>(n, 1 + f * k));
        std::set<int> rows;
        for (const auto& [depth, bar] : clip.back())
            rows.insert(static_cast<int>(std::lround(bar.ty)));
        EXPECT_EQ(static_cast<int>(rows.size()), n);
        EXPECT_EQ(*rows.begin(), 0);
        EXPECT_EQ(*rows.rbegin(), n - 1);
    }
}

TEST(BuildGeometry, DissolveCoversEveryCellOnce) {
    Rendered r = Render(1537);
    // Cells are 6 pixels square: columns = int(1 + 260 / 6) = 44 and rows = int(180 / 6 + 1) = 31,
    // so 1364 cells.
    const int s = 6, columns = static_cast<int>(1 + 260.0 / s),
              rows = static_cast<int>(180.0 / s + 1);
    std::vector<DisplayList> clip = r.clipFrames();
    std::set<std::pair<long, long>> cells;
    // Equal counts of distinct cells and of items in the last frame mean no cell is placed twice
    // and none is missing.
    for (const auto& [depth, cell] : clip.back())
        cells.emplace(std::lround(cell.tx / s), std::lround(cell.ty / s));
    EXPECT_EQ(static_cast<int>(cells.size()), columns * rows);
    EXPECT_EQ(static_cast<int>(clip.back().size()), columns * rows);
}

TEST(BuildGeometry, StripsTurnTheClipToTheStartCorner) {
    struct Case {
        int value;
        double x, y, b, c;  // clip position and matrix b, c (−sin r, sin r)
    };
    const Box box{200, 150, 260, 180};
    // x and y are a corner of the box: for 2565 the right bottom (200 + 260, 150 + 180), for 2566
    // the left bottom, 2567 the right top and 2568 the left top.
    for (Case c : {Case{2565, 460, 330, 0, 0}, Case{2566, 200, 330, -1, 1},
                   Case{2567, 460, 150, 1, -1}, Case{2568, 200, 150, 0, 0}}) {
        SCOPED_TRACE(c.value);
        Rendered r = Render(c.value, box);
        for (const SwfPlacement& place : r.movie.timeline.placements)
            if (place.clipDepth > 0) {
                EXPECT_NEAR(place.tx, c.x, kTwip);
                EXPECT_NEAR(place.ty, c.y, kTwip);
                EXPECT_NEAR(place.rotateSkew0, c.b, 1e-4);
                EXPECT_NEAR(place.rotateSkew1, c.c, 1e-4);
                // scaleX is cos r of the same turn: -1 for the half turn, 1 for none and 0 for the
                // quarter turns.
                EXPECT_NEAR(place.scaleX, c.value == 2565 ? -1 : c.value == 2568 ? 1 : 0, 1e-4);
            }
        // Two diagonals a frame: 13 × 9 tiles, h = 13 frames before the last.
        std::vector<DisplayList> clip = r.clipFrames();
        ASSERT_EQ(clip.size(), 14u);
        EXPECT_EQ(clip[0].size(), 1u);
        // The first clip frame shows one tile and the second adds diagonals of 2 and 3 tiles.
        EXPECT_EQ(clip[1].size(), 1u + 2 + 3);
    }
}

TEST(BuildGeometry, ZoomInScalesFromATenthCentredOnTheBox) {
    Rendered r = Render(3345);
    for (int i = 1; i <= 10; ++i) {
        const ShownItem& box = r.frame(i).at(depth::kContainer);
        // Scale runs from 0.1 at frame 1 to 0.91 at frame 10 with the box's centre kept: at frame
        // 1, tx = 200 + 260 × 0.45 = 317.
        const double s = 0.1 + 0.09 * (i - 1);
        EXPECT_NEAR(box.a, s, 1e-4) << i;
        EXPECT_NEAR(box.d, s, 1e-4) << i;
        EXPECT_NEAR(box.tx, r.box.a + r.box.c * (1 - s) / 2, kTwip) << i;
        EXPECT_NEAR(box.ty, r.box.b + r.box.d * (1 - s) / 2, kTwip) << i;
    }
}

TEST(BuildGeometry, ZoomOutAndBottomShrinkOntoTheBox) {
    Rendered out = Render(3347);
    for (int i = 1; i <= 9; ++i)
        EXPECT_NEAR(out.frame(i).at(depth::kContainer).a, 10 - 0.9 * (i - 1), 1e-3) << i;
    Rendered bottom = Render(3350);
    // The bottom variant starts with its top at the stage's bottom edge.
    EXPECT_NEAR(bottom.frame(1).at(depth::kContainer).ty, kH, kTwip);
    for (int i = 2; i <= 20; ++i) {
        // m falls by 0.45 a frame to 0.45 at frame 20; at frame 2, m = 8.55, the scale is 9.55 and
        // ty = 150 + 0.4275 × 390 ≈ 316.7.
        const double m = 0.45 * (21 - i);
        EXPECT_NEAR(bottom.frame(i).at(depth::kContainer).a, m + 1, 1e-3) << i;
        EXPECT_NEAR(bottom.frame(i).at(depth::kContainer).ty,
                    bottom.box.b + 0.05 * m * (kH - bottom.box.b), kTwip)
            << i;
    }
}

TEST(BuildGeometry, ZoomFromTheCentreConvergesOnAnOffCentreBox) {
    Rendered r = Render(3349, Box{40, 30, 200, 100});
    const ShownItem& start = r.frame(1).at(depth::kContainer);
    // At frame 1 the box, at a tenth of its size, is centred on the stage's centre (360, 270).
    EXPECT_NEAR(start.tx + 0.1 * 200 / 2, kW / 2.0, kTwip);
    EXPECT_NEAR(start.ty + 0.1 * 100 / 2, kH / 2.0, kTwip);
    // Frame by frame the box's centre moves from the stage's centre toward its own.
    double previous = 1e9;
    for (int i = 1; i <= 9; ++i) {
        const ShownItem& box = r.frame(i).at(depth::kContainer);
        const double cx = box.tx + box.a * 200 / 2, cy = box.ty + box.d * 100 / 2;
        // (140, 80) is the box's own centre, 40 + 200 / 2 and 30 + 100 / 2.
        const double distance = std::hypot(cx - 140, cy - 80);
        EXPECT_LT(distance, previous) << i;
        previous = distance;
    }
}

TEST(BuildGeometry, StretchKeepsItsFixedEdge) {
    struct Case {
        int value;
        int frames;
    };
    // Each case gives how many frames are checked; along the stretched axis the scale is a tenth
    // per frame.
    for (Case c : {Case{3351, 9}, Case{3352, 10}, Case{3353, 9}, Case{3354, 9}, Case{3355, 9}}) {
        SCOPED_TRACE(c.value);
        Rendered r = Render(c.value);
        const Box& b = r.box;
        for (int i = 1; i <= c.frames; ++i) {
            const ShownItem& box = r.frame(i).at(depth::kContainer);
            const double s = 0.1 * i;
            // The switch names what stays put as the box stretches: for 3351 the horizontal
            // centre, 3352 the left edge, 3354 the right, 3353 the bottom and 3355, through
            // default, the top.
            switch (c.value) {
                case 3351:
                    EXPECT_NEAR(box.tx + s * b.c / 2, b.a + b.c / 2, kTwip);
                    break;
                case 3352:
                    EXPECT_NEAR(box.tx, b.a, kTwip);
                    break;
                case 3354:
                    EXPECT_NEAR(box.tx + s * b.c, b.a + b.c, kTwip);
                    break;
                case 3353:
                    EXPECT_NEAR(box.ty + s * b.d, b.b + b.d, kTwip);
                    break;
                default:
                    EXPECT_NEAR(box.ty, b.b, kTwip);
                    break;
            }
            // 3353 and 3355 stretch vertically, the rest horizontally.
            EXPECT_NEAR(c.value == 3353 || c.value == 3355 ? box.d : box.a, s, 1e-4) << i;
        }
    }
}

}  // namespace
}  // namespace lv::test
