// Blinds, checkerboard, strips, dissolve and random bars: a mask clip over the incoming
// copy plays while the movie waits.

#include <algorithm>
#include <utility>

#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/Shuffle.h"
#include "effects/TransitionStep.h"

namespace lv {

namespace {

// The protocol over the incoming copy, then the copy and the previous slide go.
void PlayIncomingMask(const TransitionStep& t, const std::shared_ptr<swf::MovieClip>& clip,
                      const std::vector<swf::DisplayItem*>& incoming, double x = 0, double y = 0,
                      double rotation = 0) {
    // The clip's wait frame is emitted inside PlayMaskClip, so the removal of the incoming copies
    // and of the previous slide shows only in the movie's next frame.
    PlayMaskClip(t.composer, clip, depth::kIncomingMaskClip, depth::kIncomingMask, x, y, rotation);
    RemoveItems(incoming);
    RemovePrevious(t);
}

// Shuffled as for dissolve and random bars: a draw of n moves nothing.
int DrawOrSkip(int r, int n) {
    // For n = 5, draws 0 to 4 pass through unchanged and a draw of 5 becomes −1.
    return r < n ? r : -1;
}

}  // namespace

void RenderBlindsTransition(const TransitionStep& t) {
    const bool horizontal = t.row.value == 769;
    auto incoming = PlaceIncoming(t);
    // Sized from the slide, not from a box. s / 10 is integer division: H = 540 gives s = 90, and
    // slats 9 thick that reach 90 at scale 10.
    const int s =
        horizontal ? static_cast<int>(t.H * (1.0 / 6)) : static_cast<int>(t.W * (1.0 / 6));
    auto slat =
        horizontal ? MakeBlackRectangle(t.Wt, s / 10, 5) : MakeBlackRectangle(s / 10, t.Ht, 5);
    auto clip = std::make_shared<swf::MovieClip>();
    std::vector<swf::DisplayItem*> slats;
    for (int i = 0; i < 6; ++i) {
        swf::DisplayItem* item = clip->add(slat);
        horizontal ? item->moveTo(0, i * s) : item->moveTo(i * s, 0);
        slats.push_back(item);
    }
    // This is the same frame sequence as the build blinds: the clip shows a tenth twice, then two
    // to nine tenths, and whole slats on its last frame.
    for (int m = 1; m <= 10; ++m) {
        EmitClipFrame(t.composer, *clip);
        for (swf::DisplayItem* item : slats)
            horizontal ? item->scaleTo(1, m) : item->scaleTo(m, 1);
    }
    PlayIncomingMask(t, clip, incoming);
}

void RenderCheckerboardTransition(const TransitionStep& t) {
    const bool across = t.row.value == 1025;
    auto incoming = PlaceIncoming(t);
    // Sizes are truncated to ints: W = 720 and H = 540 across give 102 by 54 cells; down gives 51
    // by 108.
    const int w = across ? static_cast<int>(t.W * (1.0 / 7)) : static_cast<int>(t.W * (1.0 / 14));
    const int h = across ? static_cast<int>(t.H * 0.1) : static_cast<int>(t.H * 0.2);
    auto cell = MakeBlackRectangle(w, h, across ? 1 : 5);
    auto clip = std::make_shared<swf::MovieClip>();
    std::vector<swf::DisplayItem*> cells;
    auto place = [&](int x, int y) {
        swf::DisplayItem* item = clip->add(cell);
        item->moveTo(x, y);
        across ? item->scaleTo(0.1, 1) : item->scaleTo(1, 0.1);
        cells.push_back(item);
    };
    if (across) {
        for (int row = 0; row < 10; row += 2)
            for (int j = 0; j < 7; ++j)
                place(j * w, row * h);
        for (int row = 1; row < 10; row += 2)
            for (int j = 0; j < 8; ++j)
                place(w / -2 + j * w, row * h);
    } else {
        for (int col = 0; col < 14; col += 2)
            for (int j = 0; j < 5; ++j)
                place(col * w, j * h);
        for (int col = 1; col < 14; col += 2)
            for (int j = 0; j < 6; ++j)
                place(col * w, h / -2 + j * h);
    }
    for (int m = 2; m <= 10; ++m) {
        EmitClipFrame(t.composer, *clip);
        for (swf::DisplayItem* item : cells)
            across ? item->scaleTo(0.1 * m, 1) : item->scaleTo(1, 0.1 * m);
    }
    PlayIncomingMask(t, clip, incoming);
}

void RenderStripsTransition(const TransitionStep& t) {
    auto incoming = PlaceIncoming(t);
    // nx and ny count 42-point tiles across and down, truncated: W = 720 and H = 540 give nx = 17,
    // ny = 12 and h = 17.
    const int nx = static_cast<int>(t.W * (1.0 / 42)), ny = static_cast<int>(t.H * (1.0 / 42));
    const int h = std::max(nx, ny);
    double x = 0, y = 0, rotation = 0;
    bool swapped = false;
    // The whole clip is later placed at (x, y) and turned by rotation, so each value sweeps from a
    // different corner. swapped exchanges the tile axes for the quarter turns, and 2568 keeps the
    // clip at the origin, unturned.
    switch (t.row.value) {
        case 2565:
            x = t.W, y = t.H, rotation = 180;
            break;
        case 2566:
            y = t.H, rotation = 90, swapped = true;
            break;
        case 2567:
            x = t.W, rotation = 270, swapped = true;
            break;
        default:
            break;  // 2568, from the origin
    }
    auto tile = MakeBlackRectangle(42, 42, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    // Diagonal g holds the tiles with i + j = g. i runs from max(0, g − ny) to min(nx, g), so j
    // never passes ny. A clip frame follows every second diagonal: g = 0, 2, 4, ....
    for (int g = 0; g <= 2 * h - 2; ++g) {
        for (int i = std::max(0, g - ny); i <= std::min(nx, g); ++i) {
            const int j = g - i;
            clip->add(tile)->moveTo(42.0 * (swapped ? j : i), 42.0 * (swapped ? i : j));
        }
        if (g % 2 == 0)
            EmitClipFrame(t.composer, *clip);
    }
    PlayIncomingMask(t, clip, incoming, x, y, rotation);
}

void RenderDissolveTransition(const TransitionStep& t) {
    auto incoming = PlaceIncoming(t);
    // There is one column and one row past the truncated count: W = 720 and H = 540 give 61 by 46
    // cells of 12 points.
    const int columns = static_cast<int>(t.W * (1.0 / 12) + 1);
    const int rows = static_cast<int>(t.H * (1.0 / 12) + 1);
    std::vector<std::pair<int, int>> cells;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            cells.emplace_back(column, row);
    Shuffle(cells, t.composer.random, DrawOrSkip);
    auto cell = MakeBlackRectangle(12, 12, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    const int n = static_cast<int>(cells.size());
    // For 61 · 46 = 2806 cells the batch is 280, so clip frames follow cells 0, 280, ..., 2800,
    // which is eleven frames before the last.
    BatchFraming batches(n);
    for (int i = 0; i < n; ++i) {
        clip->add(cell)->moveTo(12.0 * cells[i].first, 12.0 * cells[i].second);
        if (batches.frameAfter(i))
            EmitClipFrame(t.composer, *clip);
    }
    PlayIncomingMask(t, clip, incoming);
}

void RenderRandomBarsTransition(const TransitionStep& t) {
    const bool horizontal = t.row.value == 2305;
    auto incoming = PlaceIncoming(t);
    // There is one bar, a point thick, for each unit of the slide's height or width, in shuffled
    // order.
    const int n = horizontal ? t.Ht : t.Wt;
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    Shuffle(order, t.composer.random, DrawOrSkip);
    auto bar = horizontal ? MakeBlackRectangle(t.Wt, 1, 1) : MakeBlackRectangle(1, t.Ht, 1);
    auto clip = std::make_shared<swf::MovieClip>();
    BatchFraming batches(n);
    for (int i = 0; i < n; ++i) {
        swf::DisplayItem* item = clip->add(bar);
        horizontal ? item->moveTo(0, order[i]) : item->moveTo(order[i], 0);
        if (batches.frameAfter(i))
            EmitClipFrame(t.composer, *clip);
    }
    PlayIncomingMask(t, clip, incoming);
}

}  // namespace lv
