/*
 * Maps a PpEntryEffect value to how the slide change is drawn. A static table holds 39 rows, each
 * with its value, PowerPoint's name, its mechanism and, for cover and uncover, a direction.
 * FindTransition scans that table and falls back to one shared default cover row for any value the
 * table does not list. TransitionMechanismName turns a mechanism into short lowercase text.
 */
#include "effects/TransitionTable.h"

namespace lv {

const std::vector<TransitionRow>& TransitionTable() {
    using M = TransitionMechanism;
    // Function-local static, built once on the first call; the returned reference stays valid for
    // the rest of the program. Each value appears once, so the order of rows does not change what
    // FindTransition finds.
    static const std::vector<TransitionRow> table = {
        {0, "ppEffectNone", M::None},
        {257, "ppEffectCut", M::None},
        {258, "ppEffectCutThroughBlack", M::ThroughBlack},
        {1281, "ppEffectCoverLeft", M::Cover, -1, 0},
        {1282, "ppEffectCoverUp", M::Cover, 0, -1},
        {1284, "ppEffectCoverDown", M::Cover, 0, 1},
        {1285, "ppEffectCoverLeftUp", M::Cover, -1, -1},
        {1286, "ppEffectCoverRightUp", M::Cover, 1, -1},
        {1287, "ppEffectCoverLeftDown", M::Cover, -1, 1},
        {1288, "ppEffectCoverRightDown", M::Cover, 1, 1},
        {2049, "ppEffectUncoverLeft", M::Uncover, -1, 0},
        {2050, "ppEffectUncoverUp", M::Uncover, 0, -1},
        {2051, "ppEffectUncoverRight", M::Uncover, 1, 0},
        {2052, "ppEffectUncoverDown", M::Uncover, 0, 1},
        {2053, "ppEffectUncoverLeftUp", M::Uncover, -1, -1},
        {2054, "ppEffectUncoverRightUp", M::Uncover, 1, -1},
        {2055, "ppEffectUncoverLeftDown", M::Uncover, -1, 1},
        {2056, "ppEffectUncoverRightDown", M::Uncover, 1, 1},
        {769, "ppEffectBlindsHorizontal", M::Blinds},
        {770, "ppEffectBlindsVertical", M::Blinds},
        {3073, "ppEffectBoxOut", M::BoxOut},
        {3074, "ppEffectBoxIn", M::BoxIn},
        {1025, "ppEffectCheckerboardAcross", M::Checkerboard},
        {1026, "ppEffectCheckerboardDown", M::Checkerboard},
        {2817, "ppEffectWipeLeft", M::Wipe},
        {2818, "ppEffectWipeUp", M::Wipe},
        {2819, "ppEffectWipeRight", M::Wipe},
        {2820, "ppEffectWipeDown", M::Wipe},
        {3585, "ppEffectSplitHorizontalOut", M::SplitOut},
        {3587, "ppEffectSplitVerticalOut", M::SplitOut},
        {3586, "ppEffectSplitHorizontalIn", M::SplitIn},
        {3588, "ppEffectSplitVerticalIn", M::SplitIn},
        {2565, "ppEffectStripsLeftUp", M::Strips},
        {2566, "ppEffectStripsRightUp", M::Strips},
        {2567, "ppEffectStripsLeftDown", M::Strips},
        {2568, "ppEffectStripsRightDown", M::Strips},
        {1537, "ppEffectDissolve", M::Dissolve},
        {2305, "ppEffectRandomBarsHorizontal", M::RandomBars},
        {2306, "ppEffectRandomBarsVertical", M::RandomBars},
    };
    return table;
}

const TransitionRow& FindTransition(int value) {
    // Static so that returning a reference to it stays valid; its value -1 appears in no row. It
    // moves by dx 1, dy 0. For example, 1283 is not listed, so FindTransition(1283) answers this
    // row.
    static const TransitionRow kDefaultCover{-1, "default cover", TransitionMechanism::Cover, 1, 0};
    // Linear scan of the 39 rows, returning the first row whose value matches.
    for (const TransitionRow& row : TransitionTable())
        if (row.value == value)
            return row;
    return kDefaultCover;
}

const char* TransitionMechanismName(TransitionMechanism mechanism) {
    // Every enumerator has a case, so a mechanism taken from a table row always gets its text
    // here.
    switch (mechanism) {
        case TransitionMechanism::None:
            return "none";
        case TransitionMechanism::ThroughBlack:
            return "through black";
        case TransitionMechanism::Cover:
            return "cover";
        case TransitionMechanism::Uncover:
            return "uncover";
        case TransitionMechanism::Blinds:
            return "blinds";
        case TransitionMechanism::BoxOut:
            return "box out";
        case TransitionMechanism::BoxIn:
            return "box in";
        case TransitionMechanism::Checkerboard:
            return "checkerboard";
        case TransitionMechanism::Wipe:
            return "wipe";
        case TransitionMechanism::SplitOut:
            return "split out";
        case TransitionMechanism::SplitIn:
            return "split in";
        case TransitionMechanism::Strips:
            return "strips";
        case TransitionMechanism::Dissolve:
            return "dissolve";
        case TransitionMechanism::RandomBars:
            return "random bars";
    }
    // Reached only for an integer cast to TransitionMechanism outside the enumerators.
    return "?";
}

}  // namespace lv
