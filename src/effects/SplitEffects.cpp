// Split in: two pieces close in on the box from opposite sides. Split out: a band grows
// from the box's middle.

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"

namespace lv {

// Two box-sized rectangles start a full box away on either side and each moves 5% of the box a
// frame, so by k = 10 they meet in the middle. For example, with c = 200 the first's left edge
// goes from a−200 to a−100, covering a..a+100. Only k = 0..9 are emitted as clip frames, and the k
// = 10 positions are left set.
void RenderSplitIn(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    // Any other value moves the pieces from above and below instead.
    const bool vertical = step.effect == 3588;  // left and right close in
    auto copies = StartCopyMask(step);
    auto clip = std::make_shared<swf::MovieClip>();
    auto rectangle = MakeBlackRectangle(c, d, 1);
    swf::DisplayItem* first = clip->add(rectangle);
    swf::DisplayItem* second = clip->add(rectangle);
    for (int k = 0; k <= 10; ++k) {
        if (vertical) {
            first->moveTo(a - c + k * 0.05 * c, b);
            second->moveTo(a + c - k * 0.05 * c, b);
        } else {
            first->moveTo(a, b - d + k * 0.05 * d);
            second->moveTo(a, b + d - k * 0.05 * d);
        }
        if (k < 10)
            EmitClipFrame(step.composer, *clip);
    }
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask);
    EndCopyMask(step, copies);
}

void RenderSplitOut(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    // The band starts 0.1 of the box tall with its top at the middle and grows 0.1 a frame. With d
    // = 100 that is 10 tall at b+50, then 20 tall at b+45.
    const bool horizontal = step.effect == 3585;  // the band grows vertically
    auto copies = StartCopyMask(step);
    swf::DisplayItem* mask = step.movie().add(MakeBlackRectangle(c, d, 1));
    MakeMask(mask, depth::kCopyMaskClip, depth::kCopyMask);
    if (horizontal) {
        mask->moveTo(a, b + 0.5 * d);
        mask->scaleTo(1, 0.1);
    } else {
        mask->moveTo(a + 0.5 * c, b);
        mask->scaleTo(0.1, 1);
    }
    for (int k = 2; k <= 10; ++k) {
        EmitFrame(step.composer);
        if (horizontal) {
            mask->moveTo(a, b + 0.5 * d - (k - 1) * 0.05 * d);
            mask->scaleTo(1, 0.1 * k);
        } else {
            mask->moveTo(a + 0.5 * c - (k - 1) * 0.05 * c, b);
            mask->scaleTo(0.1 * k, 1);
        }
    }
    // This frame shows the band at full scale, after the loop's last resize and before the mask is
    // removed.
    EmitFrame(step.composer);
    mask->remove();
    EndCopyMask(step, copies);
}

}  // namespace lv
