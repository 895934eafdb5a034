#pragma once

#include "core/ConversionJob.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"
#include "office/Application.h"

namespace lv {

// Converts one job with the animation-preserving engine: one movie per deck (split output
// does not apply; navigation, autoplay, frame quality and background neither), with its
// sound movies beside it. Once the movie is written, the HTML page (with GenHTML, naming
// the movie relative to the page at Width × Height) and the player page follow. A job
// that fails or is cancelled writes no page and leaves no movie of its own.
JobOutcome ConvertKeepingAnimations(const ConversionJob& job, ProgressCallback& progress,
                                    const office::ApplicationFactory& startOffice);

}  // namespace lv
