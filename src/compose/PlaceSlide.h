#pragma once

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Puts slide `index` on the stage after its transition: the master entries it shows, its
// static entries (step 0), then every build step s = 1 .. the largest and, within it,
// every substep p = 0 .. the largest of that step, empty ones included, each rendered by
// RenderBuildEffect; last the slide's end frame, which loads its sound movie (or empties
// level 10). Frames stop where a click is awaited: the slide before its first step, each
// step complete, and the slide complete; a frame that would stop again on the picture
// the movie already stopped on does not, so every click runs one build step or goes on
// to the next slide. Returns false, having reported why, when the slide holds more
// entries than the depth plan can stack or a build step cannot be rendered.
bool PlaceSlide(MovieComposer& composer, const PresentationModel& model, const LayerSet& layers,
                int index);

}  // namespace lv
