// Peek: the copies slide into the box from one side under a direct mask on the box.

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"

namespace lv {

void RenderPeek(const BuildStep& step) {
    const double c = step.c, d = step.d;
    double ox = 0, oy = 0;  // start offset; each frame moves a tenth of it back
    switch (step.effect) {
        case 3337:
            ox = -c;
            break;  // from the left
        case 3338:
            oy = d;
            break;  // from below
        case 3339:
            ox = c;
            break;  // from the right
        default:
            oy = -d;
            break;  // 3340, from above
    }
    auto copies = StartCopyMask(step);
    std::vector<std::pair<double, double>> home;
    for (swf::DisplayItem* copy : copies) {
        home.emplace_back(copy->x(), copy->y());
        copy->move(ox, oy);
    }
    swf::DisplayItem* mask = step.movie().add(MakeBlackRectangle(c, d, 1));
    mask->moveTo(step.a, step.b);
    MakeMask(mask, depth::kCopyMaskClip, depth::kCopyMask);
    for (int k = 1; k <= 10; ++k) {
        EmitFrame(step.composer);
        const double f = 1.0 - 0.1 * k;
        for (size_t n = 0; n < copies.size(); ++n)
            copies[n]->moveTo(home[n].first + f * ox, home[n].second + f * oy);
    }
    EmitFrame(step.composer);  // the copies in place
    mask->remove();
    EndCopyMask(step, copies);
}

}  // namespace lv
