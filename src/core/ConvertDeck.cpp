#include "core/ConvertDeck.h"

#include "core/ConvertKeepingAnimations.h"
#include "core/ConvertSlideImages.h"
#include "platform/Report.h"

namespace lv {

JobOutcome ConvertDeck(const ConversionJob& job, ProgressCallback& progress,
                       const office::ApplicationFactory& startOffice) {
    ReportScope scope(job.sourcePath);
    JobOutcome outcome = job.KeepAnimations ? ConvertKeepingAnimations(job, progress, startOffice)
                                            : ConvertSlideImages(job, progress, startOffice);
    // A page that could not be written, a temporary folder that would not go: reported
    // as errors on the way, they fail the deck.
    if (outcome == JobOutcome::Converted && scope.failed())
        outcome = JobOutcome::Failed;
    return outcome;
}

}  // namespace lv
