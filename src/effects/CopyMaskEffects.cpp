/*
 * Brackets each copy-mask build: the start hides the step, emits the bare frame and places the
 * entry copies, and the end undoes both.
 */
#include "effects/CopyMaskEffects.h"

#include "effects/EffectBlocks.h"

namespace lv {

std::vector<swf::DisplayItem*> StartCopyMask(const BuildStep& step) {
    HideStep(step);
    EmitFrame(step.composer);
    return PlaceEntryCopies(step);
}

void EndCopyMask(const BuildStep& step, const std::vector<swf::DisplayItem*>& copies) {
    RemoveItems(copies);
    RestoreStep(step);
}

}  // namespace lv
