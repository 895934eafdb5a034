// Every slide transition between two synthetic slides, read back by an independent SWF
// reader: frame counts, mask clips, depths, when the previous slide's items go, and that
// nothing of the transition stays on the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EffectTestSupport.h"
#include "compose/records/DepthPlan.h"
#include "effects/RenderSlideTransition.h"
#include "effects/TransitionTable.h"
#include "swf/Movie.h"

namespace lv::test {
namespace {

// Counts the batches when n items are taken k = max(1, n / 10) at a time, which is n / k rounded
// up: n = 105 gives k = 10 and 11 batches, n = 5 gives k = 1 and 5 batches, and zero or negative n
// gives none.
int Batches(int n) {
    if (n <= 0)
        return 0;
    const int k = std::max(1, n / 10);
    return (n - 1) / k + 1;
}

// Frames a transition adds to the main timeline, measured as end - first in CheckTransition; the
// default case covers the masked mechanisms (Blinds, Checkerboard, Strips, Dissolve, RandomBars),
// which are expected to take a single frame there.
int ExpectedFrames(const TransitionRow& row) {
    switch (row.mechanism) {
        case TransitionMechanism::None:
            return 0;
        case TransitionMechanism::ThroughBlack:
            return 9;
        case TransitionMechanism::Cover:
        case TransitionMechanism::Uncover:
            return 10;
        case TransitionMechanism::BoxOut:
        case TransitionMechanism::BoxIn:
        case TransitionMechanism::SplitIn:
            return 9;
        case TransitionMechanism::Wipe:
            return row.value == 2817 || row.value == 2818 ? 8 : 9;
        case TransitionMechanism::SplitOut:
            return 8;
        default:
            return 1;
    }
}

// Frames of the mask sprite for each masked mechanism, zero for the rest. On 720 × 540, Strips
// gives max(17, 12) + 1 = 18. Dissolve has 61 × 46 = 2806 cells of 12 points, so k = 280, 11
// batches and 12 frames. RandomBars counts W (720 gives k = 72, 10 batches, 11 frames) unless the
// value is 2305, which counts H.
int ExpectedClipFrames(const TransitionRow& row, double W, double H) {
    switch (row.mechanism) {
        case TransitionMechanism::Blinds:
            return 11;
        case TransitionMechanism::Checkerboard:
            return 10;
        case TransitionMechanism::Strips:
            return std::max(static_cast<int>(W / 42), static_cast<int>(H / 42)) + 1;
        case TransitionMechanism::Dissolve:
            return Batches(static_cast<int>(W / 12 + 1) * static_cast<int>(H / 12 + 1)) + 1;
        case TransitionMechanism::RandomBars:
            return Batches(row.value == 2305 ? static_cast<int>(H) : static_cast<int>(W)) + 1;
        default:
            return 0;
    }
}

// Removed before the first frame (the outgoing slide is shown by a copy, or black).
bool RemovedFirst(TransitionMechanism m) {
    return m == TransitionMechanism::ThroughBlack || m == TransitionMechanism::Uncover ||
           m == TransitionMechanism::BoxIn || m == TransitionMechanism::SplitIn;
}
// Mechanisms that copy the outgoing slide into the outgoing depth range; ThroughBlack removes the
// items first as well, but shows black instead of a copy.
bool UsesOutgoing(TransitionMechanism m) {
    return m == TransitionMechanism::Uncover || m == TransitionMechanism::BoxIn ||
           m == TransitionMechanism::SplitIn;
}

// Two slides of different colours on two masters; the second has a built entry that its
// incoming copy must leave out.
struct Deck {
    PresentationModel model;
    LayerSet layers;
};

// Only slide 1 carries the effect, since the transition is the incoming slide's;
// DisplayMasterShapes is -1 here and 0 in the hidden-master test. backgroundEntries = 1 marks each
// master's first rectangle as its background. The step-1 entry must stay out of both PlaceSlide
// and the incoming copy.
Deck MakeDeck(float W, float H, int effect) {
    Deck deck;
    deck.model.PageSetup.SlideWidth = W;
    deck.model.PageSetup.SlideHeight = H;
    deck.model.slides.resize(2);
    deck.model.slides[0].masterName = "Title Slide";
    deck.model.slides[0].DisplayMasterShapes = -1;
    deck.model.slides[1].masterName = "Title, Content";
    deck.model.slides[1].DisplayMasterShapes = -1;
    deck.model.slides[1].SlideShowTransition.EntryEffect = effect;
    MasterLayer first{"Title Slide", {}};
    first.layer.entries.push_back(MakeRectangleEntry(0, 0, W, H, 0x202020));
    first.layer.entries.push_back(MakeRectangleEntry(10, 10, 50, 20, 0x808080));
    first.layer.backgroundEntries = 1;
    MasterLayer second{"Title, Content", {}};
    second.layer.entries.push_back(MakeRectangleEntry(0, 0, W, H, 0x303030));
    second.layer.backgroundEntries = 1;
    deck.layers.masterLayers = {first, second};
    CompositionLayer red, green;
    red.entries.push_back(MakeRectangleEntry(40, 40, W - 80, H - 80, 0x0000FF));
    red.entries.push_back(MakeRectangleEntry(60, 60, 30, 30, 0xFFFFFF));
    green.entries.push_back(MakeRectangleEntry(40, 40, W - 80, H - 80, 0x00FF00));
    green.entries.push_back(MakeRectangleEntry(80, 80, 30, 30, 0x000000));
    LayerEntry built = MakeRectangleEntry(120, 120, 30, 30, 0xFF00FF);
    built.step = 1;
    green.entries.push_back(built);
    deck.layers.slideLayers = {red, green};
    return deck;
}

// Places slide `index` as the slide placement will: master entries, then the slide's
// entries present before any build.
void PlaceSlide(swf::Movie& movie, MovieComposer& composer, const Deck& deck, int index) {
    // Resetting the stage list and depth counter starts every slide at the first master and slide
    // depths; stageItems then lists only this slide's items, which CheckTransition reads as the
    // depths that must be removed later.
    composer.stageItems.clear();
    composer.depths = SlideDepthCounter{};
    for (const LayerEntry& entry :
         deck.layers.masterLayer(deck.model.slides[index].masterName)->entries) {
        swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextMasterItem());
        item->moveTo(entry.x, entry.y);
        composer.stageItems.push_back(item);
    }
    for (const LayerEntry& entry : deck.layers.slideLayers[index].entries) {
        // Entries with a build step are not on the stage before their build, so they are neither
        // placed nor counted.
        if (entry.step > 0)
            continue;
        swf::DisplayItem* item = movie.add(entry.character);
        item->setDepth(*composer.depths.nextSlideItem());
        item->moveTo(entry.x, entry.y);
        composer.stageItems.push_back(item);
    }
}

// Frame layout: slide 0 (unless firstSlide) in the frames before `first`, the transition in frames
// first to end - 1, and slide 1 placed in frame `end`.
void CheckTransition(const TransitionRow& row, int value, float W, float H, bool firstSlide) {
    SCOPED_TRACE(std::string(row.name) + " (" + std::to_string(value) + ", " +
                 TransitionMechanismName(row.mechanism) + ") on " + std::to_string(W) + " × " +
                 std::to_string(H) + (firstSlide ? ", first slide" : ""));
    const Deck deck = MakeDeck(W, H, value);
    swf::Movie movie(5);
    movie.setDimension(W, H);
    MovieComposer composer;
    composer.movie = &movie;
    std::vector<int> previousDepths;
    if (!firstSlide) {
        PlaceSlide(movie, composer, deck, 0);
        for (swf::DisplayItem* item : composer.stageItems)
            previousDepths.push_back(item->depth());
        movie.nextFrame();
    }
    const int first = movie.frameCount();
    // Passing -1 as the previous slide means there is no outgoing slide to copy or remove.
    ASSERT_TRUE(RenderSlideTransition(composer, deck.model, deck.layers, firstSlide ? -1 : 0, 1));
    const int end = movie.frameCount();
    PlaceSlide(movie, composer, deck, 1);
    movie.nextFrame();
    ASSERT_EQ(movie.errorCount(), 0);
    EXPECT_EQ(end - first, ExpectedFrames(row));

    const SwfMovie read = ParseSwf(movie.toBytes());
    int incoming = 0, outgoing = 0, masks = 0;
    for (const SwfPlacement& place : read.timeline.placements) {
        // Only new placements inside the transition's frames are classified; moves of items
        // already placed are ignored.
        if (place.frame < first || place.frame > end || place.move)
            continue;
        // Slide 1 is placed in frame `end` below depth::kContainer, so those placements are the
        // new slide's and not the transition's.
        if (place.frame == end && place.depth < depth::kContainer)
            continue;  // the new slide's own items
        // A clip must sit at one of the two mask depths with the clip depth matching it. A clip
        // whose character is no sprite is allowed only where no clip frames are expected.
        if (place.clipDepth > 0) {
            ++masks;
            const bool overOutgoing = place.depth == depth::kOutgoingMask;
            EXPECT_EQ(place.clipDepth,
                      overOutgoing ? depth::kOutgoingMaskClip : depth::kIncomingMaskClip);
            EXPECT_TRUE(overOutgoing || place.depth == depth::kIncomingMask);
            if (const SwfSprite* clip = FindSprite(read, place.characterId))
                EXPECT_EQ(clip->timeline.frameCount, ExpectedClipFrames(row, W, H));
            else
                EXPECT_EQ(ExpectedClipFrames(row, W, H), 0) << "a mask clip";
        } else if (place.depth == depth::kBlackRectangle) {
            EXPECT_EQ(row.mechanism, TransitionMechanism::ThroughBlack);
        } else if (place.depth >= depth::kIncomingFirst && place.depth <= depth::kIncomingLast) {
            ++incoming;
        } else if (place.depth >= depth::kOutgoingFirst && place.depth <= depth::kOutgoingLast) {
            ++outgoing;
        } else {
            ADD_FAILURE() << "placement at depth " << place.depth << " in frame " << place.frame;
        }
    }
    // Every mechanism but None and ThroughBlack copies the incoming slide. The outgoing copy holds
    // slide 0's 2 master entries plus 2 slide entries, 4 in all, and exists only when there is a
    // previous slide.
    const bool copies = row.mechanism != TransitionMechanism::None &&
                        row.mechanism != TransitionMechanism::ThroughBlack;
    // The incoming copy: the master's one entry and the two entries before any build.
    EXPECT_EQ(incoming, copies ? 3 : 0);
    EXPECT_EQ(outgoing, UsesOutgoing(row.mechanism) && !firstSlide ? 4 : 0);
    // One mask clip is expected for every mechanism except these four; Cover and Uncover move
    // their copies instead.
    const bool masked = row.mechanism != TransitionMechanism::None &&
                        row.mechanism != TransitionMechanism::ThroughBlack &&
                        row.mechanism != TransitionMechanism::Cover &&
                        row.mechanism != TransitionMechanism::Uncover;
    EXPECT_EQ(masks, masked ? 1 : 0);

    // The previous slide's items leave before the first frame or after the last.
    for (int d : previousDepths) {
        // Takes the first removal of this depth at or after `first`. If none is found it stays -1,
        // which fails either expectation.
        int removedAt = -1;
        for (const SwfRemoval& removal : read.timeline.removals)
            if (removal.depth == d && removal.frame >= first) {
                removedAt = removal.frame;
                break;
            }
        // None and the mechanisms that remove first clear the old items in frame `first`; the
        // others keep them until frame `end`, where slide 1 arrives.
        const bool atOnce =
            row.mechanism == TransitionMechanism::None || RemovedFirst(row.mechanism);
        EXPECT_EQ(removedAt, atOnce ? first : end) << "depth " << d;
    }
    // Afterwards the stage holds the new slide's items only.
    const std::vector<DisplayList> frames = Replay(read.timeline);
    // The last frame must hold exactly the 1 master entry and the 2 unbuilt slide entries, all
    // below kContainer, so no copy, mask or black rectangle is left behind.
    EXPECT_EQ(frames.back().size(), 1u + 2u);
    for (const auto& [d, item] : frames.back())
        EXPECT_LT(d, depth::kContainer) << "left on the stage at depth " << d;
}

TEST(TransitionTable, HoldsTheListedValuesOnce) {
    std::set<int> values;
    for (const TransitionRow& row : TransitionTable())
        values.insert(row.value);
    // The size checks cover both the row count and distinct values: 39 rows with 39 distinct
    // values means no value is listed twice.
    EXPECT_EQ(TransitionTable().size(), 39u);
    EXPECT_EQ(values.size(), 39u);
    // Unlisted values, negative and large ones included, are expected to fall back to a Cover row
    // with dx 1.
    for (int unlisted : {1283, 1793, 3844, -1, 123456}) {
        EXPECT_EQ(FindTransition(unlisted).mechanism, TransitionMechanism::Cover) << unlisted;
        EXPECT_EQ(FindTransition(unlisted).dx, 1);
    }
}

TEST(TransitionTable, EveryValueTheDefaultAndTheFirstSlide) {
    struct Size {
        float W, H;
    };
    // 725 × 543 divides by neither 12 nor 42, so the truncating casts in ExpectedClipFrames are
    // exercised. Each row is tried with and without a previous slide.
    for (Size size : {Size{720, 540}, Size{960, 540}, Size{725, 543}}) {
        for (const TransitionRow& row : TransitionTable())
            for (bool firstSlide : {false, true})
                CheckTransition(row, row.value, size.W, size.H, firstSlide);
        for (int unlisted : {1283, 9999})
            CheckTransition(FindTransition(unlisted), unlisted, size.W, size.H, false);
    }
}

TEST(TransitionTable, CoverMovesByWholeTenthsOfTheSlide) {
    // A tenth of 725 × 543 is 72.5 × 54.3, but the copy is expected to move by whole steps of 72
    // and 54. In frame 9 it stands at (725 - 648, 543 - 486) = (77, 57).
    const Deck deck = MakeDeck(725, 543, 1285);  // cover left-up
    swf::Movie movie(5);
    MovieComposer composer;
    composer.movie = &movie;
    PlaceSlide(movie, composer, deck, 0);
    movie.nextFrame();
    RenderSlideTransition(composer, deck.model, deck.layers, 0, 1);
    PlaceSlide(movie, composer, deck, 1);
    movie.nextFrame();
    const SwfMovie read = ParseSwf(movie.toBytes());
    const std::vector<DisplayList> frames = Replay(read.timeline);
    // The master background's copy: at (725, 543) less k steps of (72, 54) in frame k.
    for (int k = 0; k < 10; ++k) {
        // Frame 0 holds slide 0, so transition frame k is frames[1 + k]. at() throws if no item is
        // at the first incoming depth in that frame.
        const ShownItem& copy = frames[1 + k].at(depth::kIncomingFirst);
        EXPECT_NEAR(copy.tx, 725 - 72 * k, 0.05) << k;
        EXPECT_NEAR(copy.ty, 543 - 54 * k, 0.05) << k;
    }
}

TEST(TransitionTable, AHiddenMasterShowsOnlyItsBackgroundInTheCopy) {
    Deck deck = MakeDeck(720, 540, 1281);
    deck.model.slides[0].DisplayMasterShapes = 0;
    deck.model.slides[1].masterName = "Title Slide";
    // Both slides are on "Title Slide" with master shapes hidden. Of that master's two entries
    // only the one marked as background is expected in the copy.
    deck.model.slides[1].DisplayMasterShapes = 0;
    swf::Movie movie(5);
    MovieComposer composer;
    composer.movie = &movie;
    // There is no previous slide and slide 1 is never placed, so every placement counted belongs
    // to the transition.
    RenderSlideTransition(composer, deck.model, deck.layers, -1, 1);
    movie.nextFrame();
    const SwfMovie read = ParseSwf(movie.toBytes());
    int masterCopies = 0;
    // Only the first kRangeSize depths of the incoming range are counted, and the test takes these
    // as the master's copies.
    for (const SwfPlacement& place : read.timeline.placements)
        if (!place.move && place.depth >= depth::kIncomingFirst &&
            place.depth < depth::kIncomingFirst + depth::kRangeSize)
            ++masterCopies;
    EXPECT_EQ(masterCopies, 1);
}

}  // namespace
}  // namespace lv::test
