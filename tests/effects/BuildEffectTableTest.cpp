// Every build value rendered on a test step and read back by an independent SWF reader:
// frame counts, mask clips, depths, and what the stage holds when the effect is over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "EffectTestSupport.h"
#include "compose/records/DepthPlan.h"
#include "effects/BuildEffectTable.h"

namespace lv::test {
namespace {

// Stage size in pixels; an item moved by a full width or height is out of view.
constexpr int kW = 720, kH = 540;

// Items go in batches of max(1, n/10). For n = 25, k = 2 and (24 / 2) + 1 = 13 batches; n = 7
// gives 7 batches of one, and n <= 0 gives none.
int Batches(int n) {
    if (n <= 0)
        return 0;
    const int k = std::max(1, n / 10);
    return (n - 1) / k + 1;
}

// Movie frames the effect emits, counting its start frame.
int ExpectedMovieFrames(const BuildEffectRow& row) {
    // Fixed per mechanism, with Stretch and Zoom depending on the value; every mechanism not
    // listed expects 2 frames.
    switch (row.mechanism) {
        case BuildMechanism::Appear:
            return 1;
        case BuildMechanism::FlashOnce:
            return 16;
        case BuildMechanism::Fly:
            return 20;
        case BuildMechanism::Peek:
            return 12;
        case BuildMechanism::RandomBars:
            return 3;
        case BuildMechanism::SplitOut:
            return 11;
        case BuildMechanism::Stretch:
            return row.value == 3352 ? 11 : 10;
        case BuildMechanism::Zoom:
            return row.value == 3345 || row.value == 3346 ? 11 : row.value == 3350 ? 21 : 10;
        default:
            return 2;
    }
}

// Frames of the effect's mask clip, 0 when it has none.
int ExpectedClipFrames(const BuildEffectRow& row, const Box& box) {
    switch (row.mechanism) {
        case BuildMechanism::Wipe:
            return 21;
        case BuildMechanism::BoxOut:
            return 19;
        case BuildMechanism::BoxIn:
            return 21;
        case BuildMechanism::SplitIn:
            return 11;
        case BuildMechanism::Blinds:
            return 11;
        case BuildMechanism::Checkerboard:
            return 10;
        case BuildMechanism::RandomBars:
            // One bar per unit of the box's d side for value 2305, else of its c side, in batches,
            // plus one frame.
            return Batches(static_cast<int>(row.value == 2305 ? box.d : box.c)) + 1;
        case BuildMechanism::Dissolve: {
            // Cell size is 2.5% of the shorter side, at least 6. For 260 × 180: s = 6 (4.5 raised
            // to 6), and cells = (1 + 43) × (30 + 1) = 1364. Batches of 136 give 11, so 12 clip
            // frames.
            const int s = static_cast<int>(std::max(6.0, 0.025 * std::min(box.c, box.d)));
            const int n = static_cast<int>(1 + box.c / s) * static_cast<int>(box.d / s + 1);
            return Batches(n) + 1;
        }
        case BuildMechanism::Strips:
            // 5% of the longer side plus one; 260 × 180 gives 13 + 1 = 14.
            return std::max(static_cast<int>(0.05 * box.c), static_cast<int>(0.05 * box.d)) + 1;
        default:
            return 0;
    }
}

// Mechanisms that mask the whole stage at kStageMask; other masked ones use kCopyMask.
bool StageMask(BuildMechanism m) {
    return m == BuildMechanism::Wipe || m == BuildMechanism::BoxOut || m == BuildMechanism::BoxIn;
}
// Mechanisms whose placements all go to the single kContainer depth.
bool Container(BuildMechanism m) {
    return m == BuildMechanism::Stretch || m == BuildMechanism::Zoom;
}
// Mechanisms whose mask is a plain shape rather than a clip.
bool DirectMask(BuildMechanism m) {
    return m == BuildMechanism::Peek || m == BuildMechanism::SplitOut;
}
// Mechanisms that only move or show items and place no mask.
bool MoveOnly(BuildMechanism m) {
    return m == BuildMechanism::Appear || m == BuildMechanism::FlashOnce ||
           m == BuildMechanism::Fly;
}

// Renders one value on a step and parses the SWF. Then checks the frame count, the depth of each
// new placement, the mask clip's frames and resume action, the hidden step at the start, and the
// resting items at the end.
void CheckEffect(const BuildEffectRow& row, const Box& box) {
    SCOPED_TRACE(std::string(row.name) + " (" + std::to_string(row.value) + ", " +
                 MechanismName(row.mechanism) + ") on a box " + std::to_string(box.c) + " × " +
                 std::to_string(box.d));
    const CompositionLayer layer = MakeStepLayer(box);
    const StepMovie built = RenderStepMovie(row.value, layer, box, kW, kH);
    ASSERT_EQ(built.errors, 0);
    const SwfMovie movie = ParseSwf(built.bytes);
    const int first = built.framesBeforeEffect, end = built.framesAfterEffect;
    EXPECT_EQ(end - first, ExpectedMovieFrames(row));
    // The parsed movie's last frame index is end.
    ASSERT_EQ(movie.timeline.frameCount, end + 1);

    // Every placement the effect made lies in the range its role allows.
    const int entries = static_cast<int>(layer.entries.size());
    std::set<int> stepDepths(built.stepDepths.begin(), built.stepDepths.end());
    int masks = 0;
    for (const SwfPlacement& place : movie.timeline.placements) {
        // Frames before the effect and moves of existing characters are skipped, so only new
        // placements by the effect are checked.
        if (place.frame < first || place.move)
            continue;
        if (stepDepths.count(place.depth) && place.frame == first)
            continue;  // the step's own items, placed by the caller
        if (place.clipDepth > 0) {
            ++masks;
            if (StageMask(row.mechanism)) {
                EXPECT_EQ(place.depth, depth::kStageMask);
                EXPECT_EQ(place.clipDepth, depth::kStageMaskClip);
            } else {
                EXPECT_EQ(place.depth, depth::kCopyMask);
                EXPECT_EQ(place.clipDepth, depth::kCopyMaskClip);
            }
            const SwfSprite* clip = FindSprite(movie, place.characterId);
            if (DirectMask(row.mechanism)) {
                EXPECT_EQ(clip, nullptr) << "a direct mask is a shape";
            } else {
                ASSERT_NE(clip, nullptr) << "a mask clip";
                EXPECT_EQ(clip->timeline.frameCount, ExpectedClipFrames(row, box));
                // The clip's header frame count must match the frames actually found in it.
                EXPECT_EQ(clip->declaredFrames, clip->timeline.frameCount);
                // Its last frame resumes the movie, which waits on the frame holding it.
                ASSERT_FALSE(clip->timeline.frameActionFrames.empty());
                EXPECT_EQ(clip->timeline.frameActionFrames.back(), clip->timeline.frameCount - 1);
                EXPECT_NE(std::find(movie.timeline.frameActionFrames.begin(),
                                    movie.timeline.frameActionFrames.end(), place.frame),
                          movie.timeline.frameActionFrames.end());
            }
            continue;
        }
        // Copies take kCopyFirst onward, one depth per layer entry.
        const bool copy =
            place.depth >= depth::kCopyFirst && place.depth < depth::kCopyFirst + entries;
        if (Container(row.mechanism))
            EXPECT_EQ(place.depth, depth::kContainer);
        else
            EXPECT_TRUE(copy && !MoveOnly(row.mechanism) && !StageMask(row.mechanism))
                << "placement at depth " << place.depth;
    }
    // Exactly one mask for every mechanism that is neither move-only nor a container.
    EXPECT_EQ(masks, MoveOnly(row.mechanism) || Container(row.mechanism) ? 0 : 1);

    // The caller's stop() carries the start frame.
    EXPECT_NE(std::find(movie.timeline.frameActionFrames.begin(),
                        movie.timeline.frameActionFrames.end(), first),
              movie.timeline.frameActionFrames.end());

    const std::vector<DisplayList> frames = Replay(movie.timeline);
    // The start frame shows the slide without the step (fly: at its start offset).
    for (size_t i = 0; i < layer.entries.size(); ++i) {
        // At the start frame each item must sit at least a stage width or height, less 0.05, from
        // its layout position.
        const ShownItem& item = frames[first].at(built.stepDepths[i]);
        const bool offset = std::fabs(item.tx - layer.entries[i].x) >= kW - 0.05 ||
                            std::fabs(item.ty - layer.entries[i].y) >= kH - 0.05;
        EXPECT_TRUE(offset) << "entry " << i << " at " << item.tx << ", " << item.ty;
    }
    // The end frame: the static backdrop and the step's items, nothing else.
    const DisplayList& last = frames.back();
    // One extra item for the static backdrop.
    EXPECT_EQ(last.size(), 1 + layer.entries.size());
    for (size_t i = 0; i < layer.entries.size(); ++i) {
        ASSERT_TRUE(last.count(built.stepDepths[i]));
        const ShownItem& item = last.at(built.stepDepths[i]);
        // FlashOnce ends with its items shifted down one stage height, out of view. All others end
        // on their layout position at scale 1.
        const double hidden = row.mechanism == BuildMechanism::FlashOnce ? kH : 0;
        EXPECT_NEAR(item.tx, layer.entries[i].x, 0.05) << "entry " << i;
        EXPECT_NEAR(item.ty, layer.entries[i].y + hidden, 0.05) << "entry " << i;
        EXPECT_EQ(item.a, 1);
        EXPECT_EQ(item.d, 1);
    }
}

TEST(BuildEffectTable, HoldsTheFiftyThreeValuesOnce) {
    std::set<int> values;
    for (const BuildEffectRow& row : BuildEffectTable())
        values.insert(row.value);
    // Both the row count and the count of distinct values are 53, so no value repeats.
    EXPECT_EQ(BuildEffectTable().size(), 53u);
    EXPECT_EQ(values.size(), 53u);
    EXPECT_EQ(FindBuildEffect(0), nullptr);
    EXPECT_EQ(FindBuildEffect(1793), nullptr);  // ppEffectCoverLeft, a transition only
}

TEST(BuildEffectTable, EveryValueRendersItsFramesAndLeavesOnlyTheStep) {
    const Box box{200, 150, 260, 180};
    for (const BuildEffectRow& row : BuildEffectTable())
        CheckEffect(row, box);
}

TEST(BuildEffectTable, SmallAndDegenerateBoxes) {
    // Fewer than ten bars or cells (batches of one), strips under one tile, a box of no
    // width or no height.
    const Box boxes[] = {{300, 200, 7, 5},
                         {300, 200, 19, 19},
                         {300, 200, 0, 80},
                         {300, 200, 80, 0},
                         {300, 200, 0, 0}};
    for (const Box& box : boxes)
        for (const BuildEffectRow& row : BuildEffectTable())
            CheckEffect(row, box);
}

TEST(BuildEffectTable, AValueWithoutAnEffectEmitsNothing) {
    const Box box{200, 150, 260, 180};
    // Values with no row, negatives and a transition-only value among them, add no frames and
    // raise no error.
    for (int value : {0, 1, 1793, 99999, -5}) {
        const StepMovie built = RenderStepMovie(value, MakeStepLayer(box), box, kW, kH);
        EXPECT_EQ(built.framesAfterEffect, built.framesBeforeEffect) << value;
        EXPECT_EQ(built.errors, 0);
    }
}

}  // namespace
}  // namespace lv::test
