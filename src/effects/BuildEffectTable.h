#pragma once

#include <vector>

namespace lv {

// The sixteen ways a build step enters the slide.
enum class BuildMechanism {
    Appear,
    FlashOnce,
    Fly,
    Wipe,
    BoxOut,
    BoxIn,
    Peek,
    RandomBars,
    SplitIn,
    SplitOut,
    Blinds,
    Checkerboard,
    Dissolve,
    Strips,
    Stretch,
    Zoom,
};

// One row of the build dispatch: a PpEntryEffect value, its mechanism and, for fly, the
// direction the step comes from in slide widths and heights.
struct BuildEffectRow {
    int value;
    const char* name;  // PowerPoint's name of the value
    BuildMechanism mechanism;
    int sx = 0;
    int sy = 0;
};

// Every build value the movie renders (53 rows); other values show the step at once.
const std::vector<BuildEffectRow>& BuildEffectTable();
// The row of `value`, or nullptr.
const BuildEffectRow* FindBuildEffect(int value);
const char* MechanismName(BuildMechanism mechanism);

}  // namespace lv
