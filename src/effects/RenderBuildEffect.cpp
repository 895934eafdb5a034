/*
 * Dispatches one build step's entry effect to the function that renders it. The effect value is
 * looked up in the build effect table, and a step with more layer entries than one depth range
 * holds is refused before anything is emitted. Otherwise the composer, the items, the box and the
 * slide size are packed into one BuildStep, and the row's mechanism picks the single render
 * function that receives it.
 */
#include "effects/RenderBuildEffect.h"

#include <cmath>
#include <string>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "platform/Report.h"

namespace lv {

namespace {

// A box value that is not a number counts as 0: no piece is drawn from it.
double Finite(float value) {
    // NaN and both infinities become 0, so a NaN width, for example, gives a zero-wide box.
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

bool RenderBuildEffect(MovieComposer& composer, const std::vector<swf::DisplayItem*>& stepItems,
                       const CompositionLayer& stepLayer, float left, float top, float width,
                       float height, int slideWidth, int slideHeight, int effect) {
    // A value with no row returns true with no frame emitted and the items left where the caller
    // placed them.
    const BuildEffectRow* row = FindBuildEffect(effect);
    if (!row)
        return true;
    // Checked before the BuildStep exists or any frame is emitted, so a refused step leaves the
    // movie untouched.
    if (stepLayer.entries.size() > static_cast<size_t>(depth::kRangeSize)) {
        ReportError("A build step has " + std::to_string(stepLayer.entries.size()) +
                    " items; a movie can animate at most " + std::to_string(depth::kRangeSize) +
                    " items in one step, so no movie was written.");
        return false;
    }
    // BuildStep holds the composer, items and layer by reference here, so it lives only for this
    // call.
    const BuildStep step{composer,      stepItems,      stepLayer,  Finite(left), Finite(top),
                         Finite(width), Finite(height), slideWidth, slideHeight,  effect};
    switch (row->mechanism) {
        case BuildMechanism::Appear:
            RenderAppear(step);
            break;
        case BuildMechanism::FlashOnce:
            RenderFlashOnce(step);
            break;
        case BuildMechanism::Fly:
            // Fly alone takes extra values from the row: RenderFly starts the items sx slide
            // widths and sy slide heights away, e.g. sx = −1 begins one full width to the left.
            RenderFly(step, row->sx, row->sy);
            break;
        case BuildMechanism::Wipe:
            RenderWipe(step);
            break;
        case BuildMechanism::BoxOut:
            RenderBoxOut(step);
            break;
        case BuildMechanism::BoxIn:
            RenderBoxIn(step);
            break;
        case BuildMechanism::Peek:
            RenderPeek(step);
            break;
        case BuildMechanism::RandomBars:
            RenderRandomBars(step);
            break;
        case BuildMechanism::SplitIn:
            RenderSplitIn(step);
            break;
        case BuildMechanism::SplitOut:
            RenderSplitOut(step);
            break;
        case BuildMechanism::Blinds:
            RenderBlinds(step);
            break;
        case BuildMechanism::Checkerboard:
            RenderCheckerboard(step);
            break;
        case BuildMechanism::Dissolve:
            RenderDissolve(step);
            break;
        case BuildMechanism::Strips:
            RenderStrips(step);
            break;
        case BuildMechanism::Stretch:
            RenderStretch(step);
            break;
        case BuildMechanism::Zoom:
            RenderZoom(step);
            break;
    }
    return true;
}

}  // namespace lv
