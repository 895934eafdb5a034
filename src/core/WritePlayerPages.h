#pragma once

#include "core/ConversionJob.h"

namespace lv {

// Writes a converted deck's player pages (when the job asks for them) once its movies
// exist: first the Ruffle copy in the output folder's "ruffle" subfolder, then BASE.html
// for the whole movie, or, for `splitCount` > 0 per-slide movies, BASE.html,
// BASE_0002.html ... linked Prev/Next. Returns false when anything failed (reported);
// no page is written without a player beside it.
bool WritePlayerPages(const ConversionJob& job, int splitCount);

}  // namespace lv
