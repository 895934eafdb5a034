#include "core/ConvertAll.h"

#include <mutex>

#include "core/ConvertKeepingAnimations.h"
#include "core/ConvertSlideImages.h"
#include "core/OpenFolder.h"
#include "core/ParallelJobs.h"
#include "core/UniqueOutputNames.h"
#include "platform/Report.h"

namespace lv {
namespace {

// Stands in for a display when the caller gives none: never cancels.
struct SilentProgress : ProgressCallback {
    int Report(int, const std::string&, int) override { return 1; }
};

JobOutcome ConvertJob(const ConversionJob& job, const std::string& renamed,
                      const ConversionHooks& hooks) {
    ReportScope scope(job.sourcePath);
    if (!renamed.empty())
        ReportError(renamed, ReportKind::Warning);
    std::unique_ptr<ProgressCallback> progress;
    if (hooks.makeProgress)
        progress = hooks.makeProgress(job);
    if (!progress)
        progress = std::make_unique<SilentProgress>();

    JobOutcome outcome;
    if (job.KeepAnimations) {
        outcome = ConvertKeepingAnimations(job, *progress, hooks.startOffice);
    } else {
        outcome = ConvertSlideImages(job, *progress, hooks.startOffice);
    }
    // Any error reported on the way (a page that could not be written, a temporary
    // folder that would not go) fails the deck, whatever the engine returned.
    if (outcome == JobOutcome::Converted && scope.failed())
        outcome = JobOutcome::Failed;
    progress.reset();  // the window goes (and the main window comes back) before the next job
    return outcome;
}

}  // namespace

ConversionSummary ConvertAll(const std::vector<std::string>& paths,
                             const ConversionSettings& settings, const ConversionHooks& hooks) {
    ConversionSummary summary;
    if (paths.empty()) {
        if (hooks.showConversionList)
            hooks.showConversionList();
        ReportError("Conversion list is empty!");
        return summary;
    }

    std::vector<ConversionJob> jobs;
    jobs.reserve(paths.size());
    for (const std::string& path : paths)
        jobs.push_back(MakeConversionJob(path, settings));
    // Within one run no deck writes over what an earlier deck wrote.
    const std::vector<std::string> renamed = GiveUniqueOutputNames(jobs);

    std::mutex mutex;
    int started = 0;
    RunParallelJobs(
        jobs.size(), hooks.parallelJobs,
        [&](size_t a, size_t b) { return JobsCollide(jobs[a], jobs[b]); },
        [&](size_t i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                ++started;
            }
            JobOutcome outcome = ConvertJob(jobs[i], renamed[i], hooks);
            if (hooks.jobFinished)
                hooks.jobFinished(jobs[i], outcome);
            std::lock_guard<std::mutex> lock(mutex);
            if (outcome == JobOutcome::Converted)
                ++summary.converted;
            if (outcome == JobOutcome::Failed)
                ++summary.failed;
            if (outcome == JobOutcome::Cancelled)
                ++summary.cancelled;
        },
        hooks.stopRequested);
    summary.notStarted = static_cast<int>(jobs.size()) - started;

    if (settings.OpenDest) {
        if (hooks.openFolder) {
            hooks.openFolder(settings.OutputDir);
        } else {
            OpenFolder(settings.OutputDir);
        }
    }
    return summary;
}

}  // namespace lv
