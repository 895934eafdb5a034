// Box out, box in, wipe, split out and split in: one black rectangle as a direct mask over
// the incoming copy (the new slide shows inside it) or the outgoing copy (the old slide
// shows inside it, the new one around it).

#include "compose/records/DepthPlan.h"
#include "effects/EffectBlocks.h"
#include "effects/TransitionStep.h"

namespace lv {

namespace {

// Every mask has a line width of 5. overOutgoing picks the outgoing pair of mask depths; otherwise
// the incoming pair is used.
swf::DisplayItem* AddMask(const TransitionStep& t, double w, double h, bool overOutgoing) {
    swf::DisplayItem* mask = t.movie().add(MakeBlackRectangle(w, h, 5));
    if (overOutgoing)
        MakeMask(mask, depth::kOutgoingMaskClip, depth::kOutgoingMask);
    else
        MakeMask(mask, depth::kIncomingMaskClip, depth::kIncomingMask);
    return mask;
}

}  // namespace

void RenderBoxOutTransition(const TransitionStep& t) {
    auto incoming = PlaceIncoming(t);
    swf::DisplayItem* mask = AddMask(t, t.Wt / 10, t.Ht / 10, false);
    // A tenth of the slide, centred: 9/20 = (1 − 0.1)/2. Each frame moves the mask back Wt/20 and
    // scales it to m, so at m = 4 it is four tenths wide at 0.3Wt, still centred.
    mask->moveTo(t.Wt * 9 / 20, t.Ht * 9 / 20);
    for (int m = 2; m <= 10; ++m) {
        EmitFrame(t.composer);
        mask->move(t.Wt / -20, t.Ht / -20);
        mask->scaleTo(m, m);
    }
    // The scale set at m = 10 is never emitted: the mask, the incoming copy and the previous slide
    // all go before the next frame closes.
    mask->remove();
    RemoveItems(incoming);
    RemovePrevious(t);
}

void RenderBoxInTransition(const TransitionStep& t) {
    // The previous slide goes first, and the outgoing copy stands in for it. The mask over that
    // copy shrinks from the whole slide.
    RemovePrevious(t);
    auto outgoing = PlaceOutgoing(t);
    auto incoming = PlaceIncoming(t);
    swf::DisplayItem* mask = AddMask(t, t.Wt, t.Ht, true);
    for (int m = 1; m <= 9; ++m) {
        EmitFrame(t.composer);
        // Moving 0.05 per frame while scaling to (10 − m)/10 keeps the mask centred: m = 3 gives
        // 0.7 of the slide at 0.15Wt.
        mask->move(t.Wt * 0.05, t.Ht * 0.05);
        mask->scaleTo((10 - m) * 0.1, (10 - m) * 0.1);
    }
    mask->remove();
    RemoveItems(outgoing);
    RemoveItems(incoming);
}

void RenderWipeTransition(const TransitionStep& t) {
    auto incoming = PlaceIncoming(t);
    swf::DisplayItem* mask = AddMask(t, t.Wt, t.Ht, false);
    // Down and right only scale from the origin. Left and up also move the mask so its far edge
    // stays on the slide's right or bottom edge; m = 3 puts a mask 0.3 wide at 0.7Wt.
    switch (t.row.value) {
        case 2820:  // down, from the top edge
            mask->scaleTo(1, 0.1);
            for (int m = 2; m <= 10; ++m) {
                EmitFrame(t.composer);
                mask->scaleTo(1, 0.1 * m);
            }
            break;
        case 2819:  // right, from the left edge
            mask->scaleTo(0.1, 1);
            for (int m = 2; m <= 10; ++m) {
                EmitFrame(t.composer);
                mask->scaleTo(0.1 * m, 1);
            }
            break;
        case 2817:  // left, from the right edge
            mask->moveTo(0.9 * t.Wt, 0);
            mask->scaleTo(0.1, 1);
            // Stopping at m = 9 gives left and up one frame fewer than down and right: their last
            // emitted frame shows eight tenths.
            for (int m = 2; m <= 9; ++m) {
                EmitFrame(t.composer);
                mask->moveTo(t.Wt * (10 - m) * 0.1, 0);
                mask->scaleTo(0.1 * m, 1);
            }
            break;
        default:  // 2818, up, from the bottom edge
            mask->moveTo(0, 0.9 * t.Ht);
            mask->scaleTo(1, 0.1);
            for (int m = 2; m <= 9; ++m) {
                EmitFrame(t.composer);
                mask->moveTo(0, t.Ht * (10 - m) * 0.1);
                mask->scaleTo(1, 0.1 * m);
            }
            break;
    }
    mask->remove();
    RemoveItems(incoming);
    RemovePrevious(t);
}

void RenderSplitOutTransition(const TransitionStep& t) {
    const bool horizontal = t.row.value == 3585;  // the band grows vertically
    auto incoming = PlaceIncoming(t);
    swf::DisplayItem* mask = AddMask(t, t.Wt, t.Ht, false);
    if (horizontal) {
        // 0.45 = (1 − 0.1)/2 centres a band a tenth wide, and the loop's (10 − m)·0.05 keeps it
        // centred as it grows.
        mask->moveTo(0, 0.45 * t.Ht);
        mask->scaleTo(1, 0.1);
    } else {
        mask->moveTo(0.45 * t.Wt, 0);
        mask->scaleTo(0.1, 1);
    }
    for (int m = 2; m <= 9; ++m) {
        EmitFrame(t.composer);
        if (horizontal) {
            mask->moveTo(0, t.Ht * (10 - m) * 0.05);
            mask->scaleTo(1, 0.1 * m);
        } else {
            mask->moveTo(t.Wt * (10 - m) * 0.05, 0);
            mask->scaleTo(0.1 * m, 1);
        }
    }
    mask->remove();
    RemoveItems(incoming);
    RemovePrevious(t);
}

void RenderSplitInTransition(const TransitionStep& t) {
    const bool horizontal = t.row.value == 3586;  // the band shrinks vertically
    RemovePrevious(t);
    auto outgoing = PlaceOutgoing(t);
    auto incoming = PlaceIncoming(t);
    swf::DisplayItem* mask = AddMask(t, t.Wt, t.Ht, true);
    for (int f = 1; f <= 9; ++f) {
        EmitFrame(t.composer);
        if (horizontal) {
            // Frame f narrows the band to (10 − f)/10 and moves it f·0.05 in, keeping it centred:
            // f = 4 gives 0.6 of the slide at 0.2.
            mask->moveTo(0, f * t.Ht * 0.05);
            mask->scaleTo(1, (10 - f) * 0.1);
        } else {
            mask->moveTo(f * t.Wt * 0.05, 0);
            mask->scaleTo((10 - f) * 0.1, 1);
        }
    }
    mask->remove();
    RemoveItems(outgoing);
    RemoveItems(incoming);
}

}  // namespace lv
