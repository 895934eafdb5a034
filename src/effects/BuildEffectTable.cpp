/*
 * Maps each PpEntryEffect value the movie renders to the mechanism that draws it, and gives each
 * mechanism a readable name. The table is a function-local static, built on the first call and
 * kept for the program's life, so the row pointers FindBuildEffect returns stay valid. Several
 * values share one mechanism, and the renderers tell them apart by testing the value again: 769
 * against 770, 1025 against 1026, and the switches in stretch and zoom. Only fly rows set sx and
 * sy; every other row keeps the default 0, 0.
 */
#include "effects/BuildEffectTable.h"

namespace lv {

const std::vector<BuildEffectRow>& BuildEffectTable() {
    using M = BuildMechanism;
    // Each crawl row repeats the sx, sy of the fly row from the same side, so crawl and fly differ
    // only in their value and name.
    static const std::vector<BuildEffectRow> table = {
        {257, "ppEffectCut", M::Appear},
        {3844, "ppEffectAppear", M::Appear},
        {3841, "ppEffectFlashOnceFast", M::FlashOnce},
        {3842, "ppEffectFlashOnceMedium", M::FlashOnce},
        {3843, "ppEffectFlashOnceSlow", M::FlashOnce},
        {3329, "ppEffectFlyFromLeft", M::Fly, -1, 0},
        {3341, "ppEffectCrawlFromLeft", M::Fly, -1, 0},
        {3330, "ppEffectFlyFromTop", M::Fly, 0, -1},
        {3342, "ppEffectCrawlFromUp", M::Fly, 0, -1},
        {3331, "ppEffectFlyFromRight", M::Fly, 1, 0},
        {3343, "ppEffectCrawlFromRight", M::Fly, 1, 0},
        {3332, "ppEffectFlyFromBottom", M::Fly, 0, 1},
        {3344, "ppEffectCrawlFromDown", M::Fly, 0, 1},
        {3333, "ppEffectFlyFromTopLeft", M::Fly, -1, -1},
        {3334, "ppEffectFlyFromTopRight", M::Fly, 1, -1},
        {3335, "ppEffectFlyFromBottomLeft", M::Fly, -1, 1},
        {3336, "ppEffectFlyFromBottomRight", M::Fly, 1, 1},
        {2817, "ppEffectWipeLeft", M::Wipe},
        {2818, "ppEffectWipeUp", M::Wipe},
        {2819, "ppEffectWipeRight", M::Wipe},
        {2820, "ppEffectWipeDown", M::Wipe},
        {3073, "ppEffectBoxOut", M::BoxOut},
        {3074, "ppEffectBoxIn", M::BoxIn},
        {3337, "ppEffectPeekFromLeft", M::Peek},
        {3338, "ppEffectPeekFromDown", M::Peek},
        {3339, "ppEffectPeekFromRight", M::Peek},
        {3340, "ppEffectPeekFromUp", M::Peek},
        {2305, "ppEffectRandomBarsHorizontal", M::RandomBars},
        {2306, "ppEffectRandomBarsVertical", M::RandomBars},
        {3586, "ppEffectSplitHorizontalIn", M::SplitIn},
        {3588, "ppEffectSplitVerticalIn", M::SplitIn},
        {3585, "ppEffectSplitHorizontalOut", M::SplitOut},
        {3587, "ppEffectSplitVerticalOut", M::SplitOut},
        {769, "ppEffectBlindsHorizontal", M::Blinds},
        {770, "ppEffectBlindsVertical", M::Blinds},
        {1025, "ppEffectCheckerboardAcross", M::Checkerboard},
        {1026, "ppEffectCheckerboardDown", M::Checkerboard},
        {1537, "ppEffectDissolve", M::Dissolve},
        {2565, "ppEffectStripsLeftUp", M::Strips},
        {2566, "ppEffectStripsRightUp", M::Strips},
        {2567, "ppEffectStripsLeftDown", M::Strips},
        {2568, "ppEffectStripsRightDown", M::Strips},
        {3351, "ppEffectStretchAcross", M::Stretch},
        {3352, "ppEffectStretchLeft", M::Stretch},
        {3353, "ppEffectStretchUp", M::Stretch},
        {3354, "ppEffectStretchRight", M::Stretch},
        {3355, "ppEffectStretchDown", M::Stretch},
        {3345, "ppEffectZoomIn", M::Zoom},
        {3346, "ppEffectZoomInSlightly", M::Zoom},
        {3347, "ppEffectZoomOut", M::Zoom},
        {3348, "ppEffectZoomOutSlightly", M::Zoom},
        {3349, "ppEffectZoomCenter", M::Zoom},
        {3350, "ppEffectZoomBottom", M::Zoom},
    };
    return table;
}

// A linear scan in table order. Every value in the table is distinct (53 rows, 53 values), so the
// first match is the only one.
const BuildEffectRow* FindBuildEffect(int value) {
    for (const BuildEffectRow& row : BuildEffectTable())
        if (row.value == value)
            return &row;
    return nullptr;
}

// Each enumerator has its own case and the switch has no default, so the "?" after it is reached
// only by a value outside the sixteen, such as one cast from an int.
const char* MechanismName(BuildMechanism mechanism) {
    switch (mechanism) {
        case BuildMechanism::Appear:
            return "appear";
        case BuildMechanism::FlashOnce:
            return "flash once";
        case BuildMechanism::Fly:
            return "fly";
        case BuildMechanism::Wipe:
            return "wipe";
        case BuildMechanism::BoxOut:
            return "box out";
        case BuildMechanism::BoxIn:
            return "box in";
        case BuildMechanism::Peek:
            return "peek";
        case BuildMechanism::RandomBars:
            return "random bars";
        case BuildMechanism::SplitIn:
            return "split in";
        case BuildMechanism::SplitOut:
            return "split out";
        case BuildMechanism::Blinds:
            return "blinds";
        case BuildMechanism::Checkerboard:
            return "checkerboard";
        case BuildMechanism::Dissolve:
            return "dissolve";
        case BuildMechanism::Strips:
            return "strips";
        case BuildMechanism::Stretch:
            return "stretch";
        case BuildMechanism::Zoom:
            return "zoom";
    }
    return "?";
}

}  // namespace lv
