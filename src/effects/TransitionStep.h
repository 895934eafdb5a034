#pragma once

#include <vector>

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"
#include "effects/TransitionTable.h"
#include "swf/DisplayItem.h"

namespace lv {

// One slide transition as a mechanism sees it: the slides, their layers, the slide size
// as floats (W, H) and truncated (Wt, Ht).
struct TransitionStep {
    MovieComposer& composer;
    const PresentationModel& model;
    const LayerSet& layers;
    int previous;  // −1 for the first slide
    int current;
    const TransitionRow& row;
    double W, H;
    int Wt, Ht;

    swf::Movie& movie() const { return *composer.movie; }
};

// The slide copies of a transition.
std::vector<swf::DisplayItem*> PlaceIncoming(const TransitionStep& t);
// Empty for the first slide.
std::vector<swf::DisplayItem*> PlaceOutgoing(const TransitionStep& t);
// Removes every item of the previous slide (StageItems) from the movie.
void RemovePrevious(const TransitionStep& t);

// The mechanisms. Each leaves the previous slide's items and everything it placed removed
// after its last frame.
void RenderThroughBlack(const TransitionStep& t);
void RenderCover(const TransitionStep& t);
void RenderUncover(const TransitionStep& t);
void RenderBlindsTransition(const TransitionStep& t);
void RenderBoxOutTransition(const TransitionStep& t);
void RenderBoxInTransition(const TransitionStep& t);
void RenderCheckerboardTransition(const TransitionStep& t);
void RenderWipeTransition(const TransitionStep& t);
void RenderSplitOutTransition(const TransitionStep& t);
void RenderSplitInTransition(const TransitionStep& t);
void RenderStripsTransition(const TransitionStep& t);
void RenderDissolveTransition(const TransitionStep& t);
void RenderRandomBarsTransition(const TransitionStep& t);

}  // namespace lv
