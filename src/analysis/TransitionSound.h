#pragma once

#include "analysis/AnalysisContext.h"
#include "analysis/SlideInfo.h"
#include "office/Slide.h"

namespace lv {

// The sound a slide's transition plays (embedded in the deck, or a sound file of this
// machine such as the office's own gallery sounds), made into a sound movie in
// `transition.soundMovie`, looping when the transition loops it until the next sound.
// WAVE files of any rate and MP3 files are used, resampled to 44100 Hz where needed; a
// sound that cannot be read or used leaves the slide's transition silent, with a notice.
// False when the conversion failed (reported).
bool ConvertTransitionSound(AnalysisContext& context, const office::Slide& slide,
                            TransitionInfo& transition);

}  // namespace lv
