// The settings of the animation-preserving movie: its version, rate, background and stage,
// and the play button over the whole stage.

#include <gtest/gtest.h>

#include "SwfReader.h"
#include "compose/MovieSettings.h"
#include "compose/records/DepthPlan.h"

namespace lv::test {
namespace {

TEST(CompositionData, MovieIsVersion5At15FramesBlackUncompressedOfTheSlideSize) {
    struct Case {
        float w, h;
    };
    // The fractional width checks truncation to twips: 725.5 * 20 = 14510 exactly.
    for (Case c : {Case{720, 540}, Case{960, 540}, Case{725.5f, 543}}) {
        PageSetupInfo page;
        page.SlideWidth = c.w;
        page.SlideHeight = c.h;
        const StageSize stage = StageSizeOf(page);
        swf::Movie movie(kAnimatedMovieVersion);
        SetupMovie(movie, stage);
        movie.add(MakeStagePlayButton(movie, stage))->setDepth(depth::kStageButton);
        movie.nextFrame();
        const SwfMovie read = ParseSwf(movie.toBytes());
        EXPECT_EQ(read.signature, "FWS");
        EXPECT_EQ(read.version, 5);
        // The rate is read back as 8.8 fixed point, so 15 frames per second is 15 << 8 = 3840.
        EXPECT_EQ(read.rateRaw, 15 << 8);
        EXPECT_EQ(read.stage.xMax, static_cast<int>(c.w * 20));
        EXPECT_EQ(read.stage.yMax, static_cast<int>(c.h * 20));
        ASSERT_TRUE(read.hasBackground);
        // The three channels sum to zero, which means black only when none of them is negative.
        EXPECT_EQ(read.background[0] + read.background[1] + read.background[2], 0);
        // The play button's hit area covers the whole stage.
        ASSERT_EQ(read.buttons.size(), 1u);
        ASSERT_EQ(read.buttons[0].records.size(), 1u);
        EXPECT_EQ(read.buttons[0].records[0].states, 8);
        ASSERT_EQ(read.buttons[0].actions.size(), 1u);
        EXPECT_EQ(read.buttons[0].actions[0].condition, 4);
        // The button's hit character has to be one of the parsed shapes. The bounds of that shape
        // are then checked against the stage in twips.
        const uint16_t hit = read.buttons[0].records[0].characterId;
        bool found = false;
        for (const auto& [id, bounds] : read.shapeBounds)
            if (id == hit) {
                found = true;
                EXPECT_EQ(bounds.xMin, 0);
                EXPECT_EQ(bounds.yMin, 0);
                EXPECT_EQ(bounds.xMax, static_cast<int>(c.w * 20));
                EXPECT_EQ(bounds.yMax, static_cast<int>(c.h * 20));
            }
        EXPECT_TRUE(found);
        ASSERT_EQ(read.timeline.placements.size(), 1u);
        EXPECT_EQ(read.timeline.placements[0].depth, 0);
    }
}

}  // namespace
}  // namespace lv::test
