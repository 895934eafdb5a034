// The depth plan: long decks of full slides stay within 16 bits, masks keep masking on
// the last slide, and a slide too full for its range is refused with a clear error.

#include <gtest/gtest.h>

#include <set>

#include "EffectTestSupport.h"
#include "compose/records/DepthPlan.h"
#include "effects/RenderBuildEffect.h"
#include "platform/Report.h"
#include "swf/Movie.h"

namespace lv::test {
namespace {

// Keeps the text of each error report in order and drops every other kind, so a test can check the
// exact message.
class CaptureSink : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string&) override {
        if (kind == ReportKind::Error)
            errors.push_back(text);
    }
    std::vector<std::string> errors;
};

TEST(DepthPlan, ThreeHundredSlidesOfFiftyEntriesWithBuilds) {
    swf::Movie movie(5);
    movie.setDimension(720, 540);
    MovieComposer composer;
    composer.movie = &movie;
    // 300 slides with 6 master items and 50 slide items each; per slide 10 items stand still and
    // 40 are built in groups of 5, which is 8 builds a slide.
    ASSERT_TRUE(WriteTestDeck(movie, composer, 300, 6, 50));
    EXPECT_EQ(movie.errorCount(), 0);
    const SwfMovie read = ParseSwf(movie.toBytes());
    // Every mask of the deck, to its last slide, covers the items it is made for.
    int stageMasks = 0, copyMasks = 0;
    for (const SwfPlacement& place : read.timeline.placements) {
        // Depths are written in 16 bits, so each must stay at or under 65535, even on the last
        // slide.
        EXPECT_LE(place.depth, 65535);
        if (place.clipDepth == depth::kStageMaskClip) {
            EXPECT_EQ(place.depth, depth::kStageMask);
            ++stageMasks;
        } else if (place.clipDepth > 0) {
            EXPECT_EQ(place.depth, depth::kCopyMask);
            EXPECT_EQ(place.clipDepth, depth::kCopyMaskClip);
            ++copyMasks;
        }
        // A new placement that does not clip and lies below the container depth must fall in the
        // master range or in the first 50 slide depths.
        if (!place.move && place.clipDepth == 0 && place.depth < depth::kContainer) {
            EXPECT_TRUE(
                (place.depth >= depth::kMasterFirst && place.depth < depth::kMasterFirst + 6) ||
                (place.depth >= depth::kSlideFirst && place.depth < depth::kSlideFirst + 50))
                << place.depth;
        }
    }
    // The deck holds 2400 builds; these bounds only require that masks recur across many slides.
    EXPECT_GT(stageMasks, 200);
    EXPECT_GT(copyMasks, 800);
}

TEST(DepthPlan, AStepTooLargeForItsRangeIsAnErrorAndEmitsNothing) {
    auto sink = std::make_shared<CaptureSink>();
    SetReportSink(sink);
    swf::Movie movie(5);
    MovieComposer composer;
    composer.movie = &movie;
    CompositionLayer layer;
    LayerEntry entry = MakeRectangleEntry(0, 0, 10, 10, 0xFF);
    // kRangeSize + 1 entries in one step, 8001 as the message below states.
    layer.entries.assign(depth::kRangeSize + 1, entry);
    std::vector<swf::DisplayItem*> items;
    EXPECT_FALSE(RenderBuildEffect(composer, items, layer, 0, 0, 10, 10, 720, 540, 2817));
    // No frame was written before the refusal.
    EXPECT_EQ(movie.frameCount(), 0);
    ASSERT_EQ(sink->errors.size(), 1u);
    EXPECT_EQ(sink->errors[0],
              "A build step has 8001 items; a movie can animate at most 8000 items in one step, "
              "so no movie was written.");
    // The sink is cleared so that later tests do not report into this one.
    SetReportSink(nullptr);
}

TEST(DepthPlan, AFullSlideFitsAndTheNextItemIsRefused) {
    swf::Movie movie(5);
    MovieComposer composer;
    composer.movie = &movie;
    // One slide of exactly kRangeSize entries fits; with one more, WriteTestDeck returns false.
    EXPECT_TRUE(WriteTestDeck(movie, composer, 1, 10, depth::kRangeSize));
    EXPECT_EQ(movie.errorCount(), 0);
    swf::Movie second(5);
    MovieComposer again;
    again.movie = &second;
    EXPECT_FALSE(WriteTestDeck(second, again, 1, 10, depth::kRangeSize + 1));
}

}  // namespace
}  // namespace lv::test
