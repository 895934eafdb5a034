#pragma once

#include "analysis/PresentationModel.h"
#include "core/ConversionJob.h"

namespace lv {

// Writes a converted deck's player pages (when the job asks for them) once its movies
// exist: first the Ruffle copy in the output folder's "ruffle" subfolder, then BASE.html
// for the whole movie, or, for `splitCount` > 0 per-slide movies, BASE.html,
// BASE_0002.html ... linked Prev/Next. With the deck's text read (`text`, else null), a
// page is titled by the deck's title property (else the deck's name), is in the language
// of most of its text, and carries below the movie the job's transcript: of every slide,
// or on a split deck's page of its own slide. Returns false when anything failed
// (reported); no page is written without a player beside it.
bool WritePlayerPages(const ConversionJob& job, int splitCount, const PresentationModel* text);

}  // namespace lv
