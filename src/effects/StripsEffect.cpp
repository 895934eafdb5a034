// Strips: 20 × 20 tiles fill the box diagonal by diagonal from one corner.

#include <algorithm>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"

namespace lv {

void RenderStrips(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    auto copies = StartCopyMask(step);
    const int nx = static_cast<int>(0.05 * c), ny = static_cast<int>(0.05 * d);
    const int h = std::max(nx, ny);

    // The clip sits at the start corner, turned so that its local axes run into the box.
    double x = a, y = b, rotation = 0;
    bool swapped = false;  // local x counts the box's rows
    switch (step.effect) {
        case 2565:
            x = a + c, y = b + d, rotation = 180;
            break;
        case 2566:
            y = b + d, rotation = 90, swapped = true;
            break;
        case 2567:
            x = a + c, rotation = 270, swapped = true;
            break;
        default:
            break;  // 2568, from the top-left corner
    }
    auto tile = MakeBlackRectangle(20, 20, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    for (int g = 0; g <= 2 * h - 2; ++g) {
        for (int i = std::max(0, g - ny); i <= std::min(nx, g); ++i) {
            const int j = g - i;
            const int li = swapped ? j : i, lj = swapped ? i : j;
            clip->add(tile)->moveTo(20.0 * li, 20.0 * lj);
        }
        if (g % 2 == 0)
            EmitClipFrame(step.composer, *clip);
    }
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask, x, y, rotation);
    EndCopyMask(step, copies);
}

}  // namespace lv
