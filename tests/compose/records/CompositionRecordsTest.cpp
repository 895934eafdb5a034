// The composition records: what a new record holds, a slide finding its master's layer,
// and the depth plan's ranges and per-slide counting.

#include <gtest/gtest.h>

#include "compose/records/DepthPlan.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv::test {
namespace {

// A default LayerEntry has no character and zero position, size, order, step, effect and rotation
// fields, checked through their sums. A new MovieComposer starts with no stage items, no current
// sound movie and a master item count of zero.
TEST(CompositionData, RecordsStartEmpty) {
    LayerEntry entry;
    EXPECT_EQ(entry.character, nullptr);
    EXPECT_EQ(entry.x + entry.y + entry.left + entry.top + entry.width + entry.height, 0);
    EXPECT_EQ(entry.order + entry.step + entry.substep + entry.effect, 0);
    EXPECT_EQ(entry.rotation, 0);
    MovieComposer composer;
    EXPECT_TRUE(composer.stageItems.empty());
    EXPECT_TRUE(composer.currentSoundMovie.empty());
    EXPECT_EQ(composer.depths.masterItems, 0);
}

// masterLayer matches the master name exactly and returns a pointer into masterLayers, so the
// layer it finds is the stored one, with the same address and the same three entries. A name that
// differs only in case, or an empty name, gives nullptr.
TEST(CompositionData, EachSlideFindsTheLayerOfItsOwnMaster) {
    LayerSet set;
    set.masterLayers.push_back({"Title Slide", {}});
    set.masterLayers.push_back({"Title, Content", {}});
    set.masterLayers[1].layer.entries.resize(3);
    ASSERT_NE(set.masterLayer("Title, Content"), nullptr);
    EXPECT_EQ(set.masterLayer("Title, Content")->entries.size(), 3u);
    EXPECT_EQ(set.masterLayer("Title Slide"), &set.masterLayers[0].layer);
    EXPECT_EQ(set.masterLayer("title slide"), nullptr);
    EXPECT_EQ(set.masterLayer(""), nullptr);
}

// Each depth constant sits below the next group's. A mask is one below the first depth it covers,
// and its clip depth equals that range's last depth. The last depth used stays within 65535, so
// every depth fits an unsigned 16-bit field.
TEST(DepthPlan, RangesAreApartAndInSixteenBits) {
    using namespace depth;
    EXPECT_LT(kStageButton, kMasterFirst);
    EXPECT_LT(kMasterFirst + kRangeSize - 1, kStageMask);
    EXPECT_EQ(kStageMask + 1, kSlideFirst);
    EXPECT_EQ(kStageMaskClip, kSlideLast);
    EXPECT_LT(kSlideLast, kContainer);
    EXPECT_LT(kContainer, kCopyMask);
    EXPECT_EQ(kCopyMask + 1, kCopyFirst);
    EXPECT_EQ(kCopyMaskClip, kCopyLast);
    EXPECT_LT(kCopyLast, kIncomingMask);
    EXPECT_LT(kIncomingMask, kBlackRectangle);
    EXPECT_LT(kBlackRectangle, kIncomingFirst);
    EXPECT_LE(kBlackRectangle, kIncomingMaskClip);
    // The slide-copy helpers return an optional-like value, and index kRangeSize - 1 is the last
    // slot of each range.
    EXPECT_EQ(*IncomingSlideCopy(kRangeSize - 1), kIncomingLast);
    EXPECT_LT(kIncomingLast, kOutgoingMask);
    EXPECT_EQ(*OutgoingSlideCopy(kRangeSize - 1), kOutgoingLast);
    EXPECT_EQ(kOutgoingMaskClip, kOutgoingLast);
    EXPECT_LE(kOutgoingLast, 65535);
}

// Master items and slide items draw from separate ranges with separate counts. The i-th call of
// each returns its range's first depth plus i, and the call after kRangeSize items returns an
// empty result instead of spilling into the next range.
TEST(DepthPlan, ASlideCountsItsOwnDepthsAndRefusesTheItemPastARange) {
    SlideDepthCounter counter;
    for (int i = 0; i < depth::kRangeSize; ++i) {
        ASSERT_EQ(counter.nextMasterItem(), depth::kMasterFirst + i);
        ASSERT_EQ(counter.nextSlideItem(), depth::kSlideFirst + i);
    }
    EXPECT_FALSE(counter.nextMasterItem());
    EXPECT_FALSE(counter.nextSlideItem());
    EXPECT_EQ(depth::TooManyItemsMessage(7, 8001),
              "Slide 7 has 8001 items on one layer; a movie can stack at most 8000 items of a "
              "slide's master and 8000 of the slide itself, so no movie was written.");
}

}  // namespace
}  // namespace lv::test
