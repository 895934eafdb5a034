#pragma once

#include <string>

#include "analysis/PresentationModel.h"
#include "compose/records/LayerSet.h"
#include "compose/records/MovieComposer.h"

namespace lv {

// Progress texts of the composition.
inline constexpr const char kComposingSharedObjects[] =
    "Building Flash\n\nComposing Shared Objects";
// "Building Flash\n\nComposing Slide K of N".
std::string ComposingSlideText(int slide, int slides);

// Composes every slide in order: its layer, the transition into it, and its placement
// with its build steps. Reports "Composing Slide K of N" before each; false when the user
// cancelled (no message) or a composition failed (reported).
bool ComposeSlides(MovieComposer& composer, const PresentationModel& model, LayerSet& layers);

// Turns the analysed deck into the movie at `swfPath`: captures the fonts, reports the
// range (slides + 1) and "Composing Shared Objects", sets the movie up at the slide's
// size, composes the master layers, puts the stage-wide play button at depth 0, composes
// the slides and saves the movie through a temporary file. The library's warnings and
// errors are reported as "MING-WARNING: ..." and "MING-ERROR: ..." while composition goes
// on. Returns false when fonts could not be captured, the user cancelled, a composition
// failed or the movie could not be written (reported, with the file and the cause);
// nothing is left at `swfPath` then. `composer.progress` must be set.
bool ComposeMovie(MovieComposer& composer, PresentationModel& model, const std::string& swfPath);

}  // namespace lv
