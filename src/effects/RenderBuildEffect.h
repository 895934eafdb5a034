#pragma once

#include <vector>

#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"
#include "swf/DisplayItem.h"

namespace lv {

// Renders the entry of one build step: `stepItems` are the step's items, placed at their
// final position, scale 1, at slide-item depths, with "stop();" on the open frame;
// `stepLayer` holds their entries in the same order; (left, top, width, height) is the
// step's box; slideWidth × slideHeight the slide in whole points; `effect` the step's
// PpEntryEffect value. Emits the effect's frames and leaves the items in their end state
// (flash once leaves them hidden) with everything it placed removed; the caller then adds
// "stop();" and completes the frame that shows the step. A value without an effect emits
// nothing. Returns false, after an error report, only when the step holds more entries
// than the depth plan can stack (nothing is emitted then).
bool RenderBuildEffect(MovieComposer& composer, const std::vector<swf::DisplayItem*>& stepItems,
                       const CompositionLayer& stepLayer, float left, float top, float width,
                       float height, int slideWidth, int slideHeight, int effect);

}  // namespace lv
