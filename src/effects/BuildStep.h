#pragma once

#include <vector>

#include "compose/records/CompositionLayer.h"
#include "compose/records/MovieComposer.h"
#include "swf/DisplayItem.h"

namespace lv {

// One build step as an effect sees it: the step's items, already placed at their final
// position, their entries in the same order, the step's box (a, b, c, d) = (left, top,
// width, height) and the slide's whole-point size W × H.
struct BuildStep {
    MovieComposer& composer;
    const std::vector<swf::DisplayItem*>& items;
    const CompositionLayer& layer;
    double a, b, c, d;
    int W, H;
    int effect;

    swf::Movie& movie() const { return *composer.movie; }
};

}  // namespace lv
