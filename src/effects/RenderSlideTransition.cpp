/*
 * Dispatches one slide change to its transition mechanism. A current index outside the slides only
 * clears the stage items. Otherwise both slide copies are checked against the depth plan before
 * any frame is emitted. The current slide's transition value then selects a TransitionRow, and the
 * slide size goes into a TransitionStep both as doubles and truncated to ints. The mechanism named
 * by the row emits the frames and removes what it placed.
 */
#include "effects/RenderSlideTransition.h"

#include <string>

#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/SlideCopies.h"
#include "effects/TransitionStep.h"
#include "platform/Report.h"

namespace lv {

namespace {

// Whether the copy of slide `index` fits its depth ranges; reports the slide otherwise.
bool CopyFits(const PresentationModel& model, const LayerSet& layers, int index) {
    // An index outside the slides, such as −1 when there is no previous slide, has no copy and so
    // always fits.
    if (index < 0 || index >= static_cast<int>(model.slides.size()))
        return true;
    // Master and own entries are numbered into separate depth ranges, so only the larger count
    // must fit; e.g. 30 master and 50 own entries need 50 ≤ kRangeSize. All own entries are
    // counted, including those with step > 0, so the one check serves both the incoming and the
    // outgoing copy.
    const size_t master = MasterEntriesShown(model.slides[index], layers).size();
    const size_t own = index < static_cast<int>(layers.slideLayers.size())
                           ? layers.slideLayers[index].entries.size()
                           : 0;
    const size_t most = master > own ? master : own;
    if (most <= static_cast<size_t>(depth::kRangeSize))
        return true;
    // The report names the slide 1-based, so index 0 is reported as slide 1.
    ReportError(depth::TooManyItemsMessage(index + 1, static_cast<int>(most)));
    return false;
}

}  // namespace

bool RenderSlideTransition(MovieComposer& composer, const PresentationModel& model,
                           const LayerSet& layers, int previous, int current) {
    // This also covers a negative current index; it counts as success with only the stage cleared.
    if (current < 0 || current >= static_cast<int>(model.slides.size())) {
        RemoveItems(composer.stageItems);
        return true;
    }
    // The current slide is checked first, and the || stops there, so only one slide is reported
    // when both overflow.
    if (!CopyFits(model, layers, current) || !CopyFits(model, layers, previous))
        return false;
    const TransitionRow& row =
        FindTransition(model.slides[current].SlideShowTransition.EntryEffect);
    // A width of 720.5, for example, gives Wt = 720, which RenderCover divides by 10 into 72 per
    // frame.
    const double W = model.PageSetup.SlideWidth, H = model.PageSetup.SlideHeight;
    const TransitionStep t{
        composer,           model, layers, previous, current, row, W, H, static_cast<int>(W),
        static_cast<int>(H)};
    switch (row.mechanism) {
        case TransitionMechanism::None:
            RemovePrevious(t);
            break;
        case TransitionMechanism::ThroughBlack:
            RenderThroughBlack(t);
            break;
        case TransitionMechanism::Cover:
            RenderCover(t);
            break;
        case TransitionMechanism::Uncover:
            RenderUncover(t);
            break;
        case TransitionMechanism::Blinds:
            RenderBlindsTransition(t);
            break;
        case TransitionMechanism::BoxOut:
            RenderBoxOutTransition(t);
            break;
        case TransitionMechanism::BoxIn:
            RenderBoxInTransition(t);
            break;
        case TransitionMechanism::Checkerboard:
            RenderCheckerboardTransition(t);
            break;
        case TransitionMechanism::Wipe:
            RenderWipeTransition(t);
            break;
        case TransitionMechanism::SplitOut:
            RenderSplitOutTransition(t);
            break;
        case TransitionMechanism::SplitIn:
            RenderSplitInTransition(t);
            break;
        case TransitionMechanism::Strips:
            RenderStripsTransition(t);
            break;
        case TransitionMechanism::Dissolve:
            RenderDissolveTransition(t);
            break;
        case TransitionMechanism::RandomBars:
            RenderRandomBarsTransition(t);
            break;
    }
    return true;
}

}  // namespace lv
