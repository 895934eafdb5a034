// Blinds: six slats across the box, each growing to a sixth of it.

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"

namespace lv {

void RenderBlinds(const BuildStep& step) {
    // Value 769 is the horizontal blinds row of the build table; any other value, 770 included,
    // gives vertical slats.
    const bool horizontal = step.effect == 769;
    auto copies = StartCopyMask(step);
    // The slat pitch is a sixth of the box's height or width, truncated: d = 300 gives s = 50,
    // with slats at y = 0, 50, ..., 250.
    const int s =
        horizontal ? static_cast<int>(step.d * (1.0 / 6)) : static_cast<int>(step.c * (1.0 / 6));
    // Each slat starts a tenth of the pitch thick (5.0 for s = 50), so scaling it by m = 10 fills
    // its whole sixth.
    auto slat = horizontal ? MakeBlackRectangle(static_cast<int>(step.c), s * 0.1, 5)
                           : MakeBlackRectangle(s * 0.1, static_cast<int>(step.d), 5);
    auto clip = std::make_shared<swf::MovieClip>();
    std::vector<swf::DisplayItem*> slats;
    for (int i = 0; i < 6; ++i) {
        swf::DisplayItem* item = clip->add(slat);
        if (horizontal)
            item->moveTo(0, i * s);
        else
            item->moveTo(i * s, 0);
        slats.push_back(item);
    }
    // Clip frames: 1/10, 1/10, 2/10, ..., 9/10 of a blind; the last one whole.
    for (int m = 1; m <= 10; ++m) {
        EmitClipFrame(step.composer, *clip);
        for (swf::DisplayItem* item : slats)
            horizontal ? item->scaleTo(1, m) : item->scaleTo(m, 1);
    }
    // The slats are laid out from (0, 0), so the clip is placed at the box's top-left corner.
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask, step.a, step.b);
    EndCopyMask(step, copies);
}

}  // namespace lv
