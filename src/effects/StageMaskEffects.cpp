// Wipe, box out and box in: a mask clip over the slide's items. Four fixed rectangles
// cover the stage outside the step's box, so everything there stays visible, while the
// clip's moving pieces reveal the box.

#include <memory>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/EffectBlocks.h"

namespace lv {

namespace {

// A new mask clip holding the four rectangles around the box, in stage coordinates.
std::shared_ptr<swf::MovieClip> StageMaskClip(const BuildStep& step) {
    auto clip = std::make_shared<swf::MovieClip>();
    struct Piece {
        double x, y, w, h;
    };
    const Piece around[] = {
        {step.a, 0, step.c, step.b},                  // above the box
        {0, 0, step.a, static_cast<double>(step.H)},  // left of it
        {step.a + step.c, 0, step.W - step.a - step.c, static_cast<double>(step.H)},  // right
        {step.a, step.b + step.d, step.c, step.H - step.b - step.d},                  // below it
    };
    for (const Piece& p : around) {
        swf::DisplayItem* item = clip->add(MakeBlackRectangle(p.w, p.h, 1));
        item->moveTo(p.x, p.y);
    }
    return clip;
}

// The movie side of the stage mask: the start frame without the step, then the frame
// that waits while the clip plays.
void PlayStageMask(const BuildStep& step, const std::shared_ptr<swf::MovieClip>& clip) {
    HideStep(step);
    EmitFrame(step.composer);
    RestoreStep(step);
    PlayMaskClip(step.composer, clip, depth::kStageMaskClip, depth::kStageMask);
}

}  // namespace

void RenderWipe(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    double x = a, y = b, dx = 0, dy = 0;
    switch (step.effect) {
        case 2817:
            x = a + c, dx = -0.05 * c;
            break;  // from the right edge
        case 2818:
            y = b + d, dy = -0.05 * d;
            break;  // from the bottom edge
        case 2819:
            x = a - c, dx = 0.05 * c;
            break;  // from the left edge
        default:
            y = b - d, dy = 0.05 * d;
            break;  // 2820, from the top edge
    }
    auto clip = StageMaskClip(step);
    swf::DisplayItem* piece = clip->add(MakeBlackRectangle(c, d, 1));
    // Clip frame k (1..20) shows (k − 1)/20 of the box; the last one all of it.
    for (int k = 0; k < 20; ++k) {
        piece->moveTo(x + k * dx, y + k * dy);
        EmitClipFrame(step.composer, *clip);
    }
    piece->moveTo(x + 20 * dx, y + 20 * dy);
    PlayStageMask(step, clip);
}

void RenderBoxOut(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    auto clip = StageMaskClip(step);
    swf::DisplayItem* piece = clip->add(MakeBlackRectangle(c, d, 1));
    piece->moveTo(a + 0.475 * c, b + 0.475 * d);
    piece->scaleTo(0.05, 0.05);
    // Centred on the box, growing by 0.05 a frame: 0.05 .. 0.90, the last frame 0.95.
    for (int s = 2; s <= 19; ++s) {
        EmitClipFrame(step.composer, *clip);
        piece->moveTo(a + c * (20 - s) * 0.025, b + d * (20 - s) * 0.025);
        piece->scaleTo(0.05 * s, 0.05 * s);
    }
    PlayStageMask(step, clip);
}

void RenderBoxIn(const BuildStep& step) {
    const double a = step.a, b = step.b, c = step.c, d = step.d;
    auto clip = StageMaskClip(step);
    auto rectangle = MakeBlackRectangle(c, d, 1);
    struct Band {
        double x, y, dx, dy;
    };
    const Band bands[] = {
        {a, b - d, 0, 0.05 * d},   // top
        {a + c, b, -0.05 * c, 0},  // right
        {a, b + d, 0, -0.05 * d},  // bottom
        {a - c, b, 0.05 * c, 0},   // left
    };
    swf::DisplayItem* pieces[4];
    for (int i = 0; i < 4; ++i)
        pieces[i] = clip->add(rectangle);
    // The bands meet at the 11th clip frame.
    for (int k = 0; k <= 20; ++k) {
        for (int i = 0; i < 4; ++i)
            pieces[i]->moveTo(bands[i].x + k * bands[i].dx, bands[i].y + k * bands[i].dy);
        if (k < 20)
            EmitClipFrame(step.composer, *clip);
    }
    PlayStageMask(step, clip);
}

}  // namespace lv
