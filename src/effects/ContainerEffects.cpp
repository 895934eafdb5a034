// Stretch and zoom: the step's characters in one clip, scaled and moved as one piece.

#include <memory>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/EffectBlocks.h"

namespace lv {

namespace {

// Hides the step, emits the start frame, and places a one-frame clip holding every entry
// of the step relative to the box's top-left corner.
swf::DisplayItem* StartContainer(const BuildStep& step) {
    // Hiding comes before the frame, so the start frame shows the slide without the step; the
    // container is added only afterwards.
    HideStep(step);
    EmitFrame(step.composer);
    auto container = std::make_shared<swf::MovieClip>();
    for (const LayerEntry& entry : step.layer.entries) {
        swf::DisplayItem* item = container->add(entry.character);
        // Offsets from the box's top-left corner make the container scale about that corner. At
        // scale 1, placed at (a, b), every entry lands back on its own place.
        item->moveTo(entry.x - step.a, entry.y - step.b);
        if (entry.rotation != 0)
            item->rotateTo(entry.rotation);
    }
    container->nextFrame();
    swf::DisplayItem* item = step.movie().add(container);
    item->setDepth(depth::kContainer);
    return item;
}

void EndContainer(const BuildStep& step, swf::DisplayItem* container) {
    // The container's last state is emitted first. Its removal and the items' return then show
    // together in the next movie frame.
    EmitFrame(step.composer);
    container->remove();
    RestoreStep(step);
}

}  // namespace

void RenderStretch(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    swf::DisplayItem* box = StartContainer(step);
    switch (step.effect) {
        case 3351:  // across: keeps the horizontal centre
            box->scaleTo(0.1, 1);
            // This is a tenth of the width, centred: 0.45c = c(1 − 0.1)/2. In the loop x = a + c(1
            // − 0.1k)/2, so k = 4 gives scale 0.4 at a + 0.3c. The last container frame shows 0.9.
            box->moveTo(a + 0.45 * c, b);
            for (int k = 2; k <= 9; ++k) {
                EmitFrame(step.composer);
                box->scaleTo(0.1 * k, 1);
                box->moveTo(a + c * (10 - k) * 0.05, b);
            }
            break;
        case 3352:  // left edge fixed
            box->moveTo(a, b);
            box->scaleTo(0.1, 1);
            // Unlike the other cases, this loop runs to k = 10, so its last container frame shows
            // full width.
            for (int k = 2; k <= 10; ++k) {
                EmitFrame(step.composer);
                box->scaleTo(0.1 * k, 1);
            }
            break;
        case 3354:  // right edge fixed
            box->moveTo(a + 0.9 * c, b);
            box->scaleTo(0.1, 1);
            for (int k = 2; k <= 9; ++k) {
                EmitFrame(step.composer);
                box->scaleTo(0.1 * k, 1);
                // x = a + c(1 − 0.1k) keeps the right edge at a + c: k = 3 gives scale 0.3 at a +
                // 0.7c.
                box->moveTo(a + c * (10 - k) * 0.1, b);
            }
            break;
        case 3353:  // up: bottom edge fixed
            box->moveTo(a, b + 0.9 * d);
            box->scaleTo(1, 0.1);
            for (int k = 2; k <= 9; ++k) {
                EmitFrame(step.composer);
                box->scaleTo(1, 0.1 * k);
                box->moveTo(a, b + d * (10 - k) * 0.1);
            }
            break;
        default:  // 3355, down: top edge fixed
            box->moveTo(a, b);
            box->scaleTo(1, 0.1);
            for (int k = 2; k <= 9; ++k) {
                EmitFrame(step.composer);
                box->scaleTo(1, 0.1 * k);
                box->moveTo(a, b);
            }
            break;
    }
    EndContainer(step, box);
}

void RenderZoom(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    const double W = step.W, H = step.H;
    swf::DisplayItem* box = StartContainer(step);
    auto scaleAt = [&](double s, double x, double y) {
        box->scaleTo(s, s);
        box->moveTo(x, y);
    };
    // Centred on the box at scale s.
    auto centred = [&](double s) { scaleAt(s, a + c * (1 - s) / 2, b + d * (1 - s) / 2); };
    switch (step.effect) {
        case 3345:  // in: 0.10, 0.19, ..., 0.91
            // 0.45c equals c(1 − 0.1)/2, the centred offset at scale 0.1. The loop then sets 0.19
            // up to 0.91, and EndContainer emits the 0.91 frame.
            scaleAt(0.1, a + 0.45 * c, b + 0.45 * d);
            for (int k = 1; k <= 9; ++k) {
                EmitFrame(step.composer);
                centred(0.09 * k + 0.1);
            }
            break;
        case 3346:  // in slightly
            scaleAt(0.65, a + 0.175 * c, b + 0.175 * d);
            for (int k = 1; k <= 9; ++k) {
                EmitFrame(step.composer);
                centred(0.035 * k + 0.65);
            }
            break;
        case 3347:  // out: 10, 9.1, ..., 2.8
            // −4.5c is c(1 − 10)/2, which puts the box centred at scale 10.
            scaleAt(10, a - 4.5 * c, b - 4.5 * d);
            for (int n = 9; n >= 2; --n) {
                EmitFrame(step.composer);
                centred(0.9 * n + 1);
            }
            break;
        case 3348:  // out slightly
            scaleAt(1.4, a - 0.19999999 * c, b - 0.19999999 * d);
            for (int n = 9; n >= 2; --n) {
                EmitFrame(step.composer);
                centred(0.04 * n + 1);
            }
            break;
        case 3349: {  // from the stage's centre, converging on the box
            // (ux, uy) is how far a box centred on the stage lies from the real box. Subtracting
            // s·ux carries the box from near the stage's centre at small s onto (a, b) at s = 1,
            // since (W − c)/2 − ux = a.
            const double ux = (W - c) / 2 - a, uy = (H - d) / 2 - b;
            scaleAt(0.1, (W - 0.1 * c) / 2, (H - 0.1 * d) / 2);
            for (int k = 2; k <= 9; ++k) {
                EmitFrame(step.composer);
                const double s = 0.09 * k + 0.1;
                scaleAt(s, (W - c * s) / 2 - s * ux, (H - d * s) / 2 - s * uy);
            }
            break;
        }
        default:  // 3350, from the stage's bottom edge
            // The box starts ten times its size with its top at the stage's bottom edge. m = 0.45n
            // runs from 8.55 down to 0.45, keeping the box centred across while y falls toward b;
            // n = 1 gives scale 1.45 at y = b + 0.0225(H − b).
            scaleAt(10, a - 4.5 * c, H);
            for (int n = 19; n >= 1; --n) {
                EmitFrame(step.composer);
                const double m = 0.45 * n;
                scaleAt(m + 1, a - c * m / 2, b + 0.05 * m * (H - b));
            }
            break;
    }
    EndContainer(step, box);
}

}  // namespace lv
