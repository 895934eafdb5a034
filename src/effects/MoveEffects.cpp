// Appear, flash once and fly: the step's own items move; nothing else is placed.

#include "effects/BuildMechanisms.h"
#include "effects/EffectBlocks.h"

namespace lv {

void RenderAppear(const BuildStep& step) {
    HideStep(step);
    EmitFrame(step.composer);
    RestoreStep(step);
}

void RenderFlashOnce(const BuildStep& step) {
    HideStep(step);
    EmitFrame(step.composer);
    RestoreStep(step);
    for (int i = 0; i < 15; ++i)
        EmitFrame(step.composer);
    // Gone again from the caller's end frame on.
    HideStep(step);
}

void RenderFly(const BuildStep& step, int sx, int sy) {
    const double dx = sx * static_cast<double>(step.W), dy = sy * static_cast<double>(step.H);
    std::vector<std::pair<double, double>> home;
    for (const swf::DisplayItem* item : step.items)
        home.emplace_back(item->x(), item->y());
    // Frame i (0..19) shows the step at (1 − 0.05·i) of the start offset.
    for (int i = 0; i < 20; ++i) {
        const double f = 1.0 - 0.05 * i;
        for (size_t n = 0; n < step.items.size(); ++n)
            step.items[n]->moveTo(home[n].first + f * dx, home[n].second + f * dy);
        EmitFrame(step.composer);
    }
    for (size_t n = 0; n < step.items.size(); ++n)
        step.items[n]->moveTo(home[n].first, home[n].second);
}

}  // namespace lv
