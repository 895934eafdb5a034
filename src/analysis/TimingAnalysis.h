#pragma once

#include "analysis/AnalysisContext.h"
#include "office/AnimationSettings.h"
#include "office/SlideShowTransition.h"

namespace lv {

// A shape's build, as the deck reports it; AnimationOrder only for animated shapes.
AnimationInfo ReadAnimation(AnalysisContext& context, const office::AnimationSettings& settings);

// A slide's transition and its advance, as the deck reports them.
TransitionInfo ReadTransition(office::SlideShowTransition& transition);

}  // namespace lv
