#pragma once

#include "effects/BuildEffectTable.h"
#include "effects/BuildStep.h"

namespace lv {

// The mechanisms of the build effects. Each emits its frames for one step and leaves the
// step's items in their end state (in place, or hidden after a flash), with every copy,
// mask and container it placed removed after its last frame.

// Moving the items themselves.
void RenderAppear(const BuildStep& step);
void RenderFlashOnce(const BuildStep& step);
void RenderFly(const BuildStep& step, int sx, int sy);

// A mask clip over the slide's items reveals the box; the stage outside it stays.
void RenderWipe(const BuildStep& step);
void RenderBoxOut(const BuildStep& step);
void RenderBoxIn(const BuildStep& step);

// The items wait below the stage while masked copies of them enter.
void RenderPeek(const BuildStep& step);
void RenderRandomBars(const BuildStep& step);
void RenderSplitIn(const BuildStep& step);
void RenderSplitOut(const BuildStep& step);
void RenderBlinds(const BuildStep& step);
void RenderCheckerboard(const BuildStep& step);
void RenderDissolve(const BuildStep& step);
void RenderStrips(const BuildStep& step);

// A clip holding the step's characters scales as one piece.
void RenderStretch(const BuildStep& step);
void RenderZoom(const BuildStep& step);

}  // namespace lv
