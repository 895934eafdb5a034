// Cut through black, cover and uncover: whole slide copies that move, or a black stage.

#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/SlideCopies.h"
#include "effects/TransitionStep.h"

namespace lv {

std::vector<swf::DisplayItem*> PlaceIncoming(const TransitionStep& t) {
    return PlaceSlideCopy(t.composer, t.model, t.layers, t.current, true);
}

std::vector<swf::DisplayItem*> PlaceOutgoing(const TransitionStep& t) {
    if (t.previous < 0)
        return {};
    return PlaceSlideCopy(t.composer, t.model, t.layers, t.previous, false);
}

void RemovePrevious(const TransitionStep& t) {
    RemoveItems(t.composer.stageItems);
}

void RenderThroughBlack(const TransitionStep& t) {
    RemovePrevious(t);
    swf::DisplayItem* black = t.movie().add(MakeBlackRectangle(t.Wt, t.Ht, 1));
    black->setDepth(depth::kBlackRectangle);
    for (int i = 0; i < 9; ++i)
        EmitFrame(t.composer);
    black->remove();
}

void RenderCover(const TransitionStep& t) {
    // One slide away on the side opposite the move, then a tenth of the slide a frame.
    const int stepX = t.row.dx * (t.Wt / 10), stepY = t.row.dy * (t.Ht / 10);
    auto incoming = PlaceIncoming(t);
    MoveItems(incoming, -t.row.dx * t.Wt, -t.row.dy * t.Ht);
    for (int i = 0; i < 10; ++i) {
        EmitFrame(t.composer);
        MoveItems(incoming, stepX, stepY);
    }
    RemoveItems(incoming);
    RemovePrevious(t);
}

void RenderUncover(const TransitionStep& t) {
    const int stepX = t.row.dx * (t.Wt / 10), stepY = t.row.dy * (t.Ht / 10);
    RemovePrevious(t);
    auto outgoing = PlaceOutgoing(t);
    auto incoming = PlaceIncoming(t);
    for (int i = 0; i < 10; ++i) {
        EmitFrame(t.composer);
        MoveItems(outgoing, stepX, stepY);
    }
    RemoveItems(outgoing);
    RemoveItems(incoming);
}

}  // namespace lv
