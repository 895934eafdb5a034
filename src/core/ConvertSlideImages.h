#pragma once

#include "core/ConversionJob.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"
#include "office/Application.h"

namespace lv {

// Converts one job with the slide-image engine in three reported stages (Analyzing,
// Converting, Outputting), checking for Cancel after each: export the slides into the
// job's temporary folder, render and encode them, write the movie (or one per slide)
// and the page (or one per slide, linked Prev/Next). Failures are reported through
// ReportError. The temporary folder is emptied before the export and removed however
// the job ends. A cancelled job leaves no movie or page of its own, nor does a job
// that fails before its movies are written (a split deck whose later movie fails
// removes the earlier ones). Once the movie is written it stays, even when the job
// then fails: its page could not be written, or the build reported an SWF-GEN-ERROR.
// An office error (AutomationError) is reported and ends only this job.
JobOutcome ConvertSlideImages(const ConversionJob& job, ProgressCallback& progress,
                              const office::ApplicationFactory& startOffice);

}  // namespace lv
