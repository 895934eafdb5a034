#pragma once

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Renders the change from slide `previous` (−1 for the first slide) to slide `current`
// by the current slide's transition value: the frames of the transition, with copies of
// the slides (their master layers and own layers from `layers`) moving or masked. When it
// returns, every item of composer.stageItems and everything the transition placed are
// removed, showing in the frame the caller completes next. Value 0 and 257 only remove
// the previous slide's items; an unlisted value is the default cover, from the left.
// Returns false, after an error report, only when a slide copy holds more entries than
// the depth plan can stack (nothing is emitted then).
bool RenderSlideTransition(MovieComposer& composer, const PresentationModel& model,
                           const LayerSet& layers, int previous, int current);

}  // namespace lv
