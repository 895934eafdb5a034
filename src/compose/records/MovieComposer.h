#pragma once

#include <functional>
#include <string>

#include "analysis/PresentationModel.h"
#include "compose/records/DepthPlan.h"
#include "compose/records/EffectRandom.h"
#include "compose/records/StageItems.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"

namespace lv {

// The composition state of one movie of the animation-preserving engine: what the
// composition driver, the slide placement and the effects share while the movie is built.
struct MovieComposer {
    swf::Movie* movie = nullptr;               // the movie being built (not owned)
    const PresentationModel* model = nullptr;  // the presentation being composed (not owned)
    StageItems stageItems;                     // items of the slide on the stage
    SlideDepthCounter depths;                  // depths handed out on that slide
    std::string currentSoundMovie;             // sound movie found while composing a slide
    bool noPrint = false;                      // the "no print" label on the first frame
    bool blankEnd = false;                     // an empty, stopping frame after the last slide
    int currentSlide = 0;  // number of the slide being composed (from 1), 0 for a master
    // The conversion's progress (kind, text, number); returns 0 when cancelled.
    std::function<int(int, const std::string&, int)> progress;
    EffectRandom random;  // orders the pieces of random masks, the same on every run

    // Called just before an effect completes a frame of the movie (with the number of
    // frames completed so far) or of a mask clip (with the clip's frames so far): lets a
    // writer hold a chosen frame with an action of its own. Unset in conversions.
    std::function<void(swf::Movie&, int)> beforeMovieFrame;
    std::function<void(swf::MovieClip&, int)> beforeClipFrame;
};

}  // namespace lv
