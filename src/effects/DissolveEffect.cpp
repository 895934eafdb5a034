// Dissolve: square cells over the box, revealed in a shuffled order.

#include <algorithm>
#include <utility>

#include "compose/records/DepthPlan.h"
#include "effects/BuildMechanisms.h"
#include "effects/CopyMaskEffects.h"
#include "effects/EffectBlocks.h"
#include "effects/Shuffle.h"

namespace lv {

void RenderDissolve(const BuildStep& step) {
    auto copies = StartCopyMask(step);
    // Cells are 2.5% of the box's shorter side, at least 6 points, truncated: c = 400 and d = 300
    // give s = 7, then 58 columns and 43 rows.
    const int s = static_cast<int>(std::max(6.0, 0.025 * std::min(step.c, step.d)));
    const int columns = static_cast<int>(1 + step.c / s);
    const int rows = static_cast<int>(step.d / s + 1);
    std::vector<std::pair<int, int>> cells;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            cells.emplace_back(column, row);
    // The draw mapping given to Shuffle turns a draw r into r − 1, and 0 into 0, unlike the
    // transitions' DrawOrSkip.
    Shuffle(cells, step.composer.random, [](int r, int) { return r > 0 ? r - 1 : 0; });

    auto cell = MakeBlackRectangle(s, s, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    const int n = static_cast<int>(cells.size());
    BatchFraming batches(n);
    for (int i = 0; i < n; ++i) {
        // Cells sit relative to the box; PlayMaskClip then places the clip at (a, b).
        clip->add(cell)->moveTo(s * cells[i].first, s * cells[i].second);
        if (batches.frameAfter(i))
            EmitClipFrame(step.composer, *clip);
    }
    PlayMaskClip(step.composer, clip, depth::kCopyMaskClip, depth::kCopyMask, step.a, step.b);
    EndCopyMask(step, copies);
}

}  // namespace lv
