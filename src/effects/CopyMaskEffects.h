#pragma once

#include <vector>

#include "effects/BuildStep.h"
#include "swf/DisplayItem.h"

namespace lv {

// The frame every copy-mask build starts with: the step's items hidden, one frame (the
// slide without the step, carrying the caller's "stop();"), then the entry copies placed.
std::vector<swf::DisplayItem*> StartCopyMask(const BuildStep& step);
// The copies removed, the step's items back in place.
void EndCopyMask(const BuildStep& step, const std::vector<swf::DisplayItem*>& copies);

}  // namespace lv
