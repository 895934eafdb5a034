#pragma once

#include <vector>

namespace lv {

// The ways one slide replaces the previous one.
enum class TransitionMechanism {
    None,
    ThroughBlack,
    Cover,
    Uncover,
    Blinds,
    BoxOut,
    BoxIn,
    Checkerboard,
    Wipe,
    SplitOut,
    SplitIn,
    Strips,
    Dissolve,
    RandomBars,
};

// One row of the transition dispatch: a PpEntryEffect value, its mechanism and, for cover
// and uncover, the direction of the move in steps of a tenth of the slide (the cover's
// copy starts one slide away on the opposite side).
struct TransitionRow {
    int value;
    const char* name;  // PowerPoint's name of the value
    TransitionMechanism mechanism;
    int dx = 0;
    int dy = 0;
};

// The 39 listed values.
const std::vector<TransitionRow>& TransitionTable();
// The row of `value`; every value the table does not list is the default cover, from the
// left.
const TransitionRow& FindTransition(int value);
const char* TransitionMechanismName(TransitionMechanism mechanism);

}  // namespace lv
