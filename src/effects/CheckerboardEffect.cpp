// Checkerboard: cells in staggered rows (across) or columns (down) grow from a tenth of
// their width or height to the whole.

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"

namespace lv {

void RenderCheckerboard(const BuildStep& step) {
    // Value 1025 lays rows of 7 cells, 10 rows deep; 1026 and any other value lay columns of 5
    // cells, 14 columns wide.
    const bool across = step.effect == 1025;
    auto copies = StartCopyMask(step);
    // For c = 700 and d = 500, across gives 100 by 50 cells and down gives 50 by 100.
    const double w = across ? step.c / 7 : step.c / 14;
    const double h = across ? step.d / 10 : step.d / 5;
    auto cell = MakeBlackRectangle(w, h, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    std::vector<swf::DisplayItem*> cells;
    auto place = [&](double x, double y) {
        swf::DisplayItem* item = clip->add(cell);
        item->moveTo(x, y);
        across ? item->scaleTo(0.1, 1) : item->scaleTo(1, 0.1);
        cells.push_back(item);
    };
    if (across) {
        for (int row = 0; row < 10; row += 2)
            for (int j = 0; j < 7; ++j)
                place(j * w, row * h);
        // Odd rows shift left by half a cell and take an eighth cell, so they still span the box
        // from −w/2 to 7.5w; 5·7 + 5·8 = 75 cells in all.
        for (int row = 1; row < 10; row += 2)
            for (int j = 0; j < 8; ++j)
                place(j * w - w / 2, row * h);
    } else {
        for (int col = 0; col < 14; col += 2)
            for (int j = 0; j < 5; ++j)
                place(col * w, j * h);
        for (int col = 1; col < 14; col += 2)
            for (int j = 0; j < 6; ++j)
                place(col * w, j * h - h / 2);
    }
    // place set each cell to a tenth, and each frame is emitted before the next scale, so the clip
    // shows 0.1 to 0.9 and PlayMaskClip's last frame shows whole cells.
    for (int k = 2; k <= 10; ++k) {
        EmitClipFrame(step.composer, *clip);
        for (swf::DisplayItem* item : cells)
            across ? item->scaleTo(0.1 * k, 1) : item->scaleTo(1, 0.1 * k);
    }
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask, step.a, step.b);
    EndCopyMask(step, copies);
}

}  // namespace lv
