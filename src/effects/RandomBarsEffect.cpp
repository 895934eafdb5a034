// Random bars: one-unit bars across the box, revealed in a shuffled order.

#include <cmath>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"
#include "effects/Shuffle.h"

namespace lv {

// Effect 2305 stacks c-wide, 1-unit-tall bars at rows 0..d−1; any other value places 1-wide,
// d-tall bars at columns 0..c−1. Box sizes truncate, e.g. 100.7 × 40.2 with 2305 gives 40 bars 100
// wide.
void RenderRandomBars(const BuildStep& step) {
    const bool horizontal = step.effect == 2305;
    const int c = static_cast<int>(step.c), d = static_cast<int>(step.d);
    const int n = horizontal ? d : c;
    auto copies = StartCopyMask(step);

    // The shuffle only moves entries, so every row or column index still appears exactly once and
    // the bars cover the whole box.
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    // A draw of n itself moves nothing.
    Shuffle(order, step.composer.random, [](int r, int count) { return r < count ? r : -1; });

    auto clip = std::make_shared<swf::MovieClip>();
    auto bar = horizontal ? MakeBlackRectangle(c, 1, 1) : MakeBlackRectangle(1, d, 1);
    // frameAfter(i) decides after which bars a clip frame is emitted, so several bars can share
    // one frame.
    BatchFraming batches(n);
    for (int i = 0; i < n; ++i) {
        swf::DisplayItem* item = clip->add(bar);
        if (horizontal)
            item->moveTo(0, order[i]);
        else
            item->moveTo(order[i], 0);
        if (batches.frameAfter(i))
            EmitClipFrame(step.composer, *clip);
    }
    // Bar positions are local to the clip, which is placed at (step.a, step.b) so that they land
    // on the box.
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask, step.a, step.b);
    EmitFrame(step.composer);  // the copies, unmasked
    EndCopyMask(step, copies);
}

}  // namespace lv
