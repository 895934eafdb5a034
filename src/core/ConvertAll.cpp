#include "core/ConvertAll.h"

#include <mutex>
#include <thread>
#include <vector>

#include "core/ConvertDeck.h"
#include "core/OpenFolder.h"
#include "core/ParallelJobs.h"
#include "core/UniqueOutputNames.h"
#include "office/LibreOfficeApplication.h"
#include "platform/Report.h"

namespace lv {
namespace {

// Stands in for a display when the caller gives none: never cancels.
struct SilentProgress : ProgressCallback {
    int Report(int, const std::string&, int) override { return 1; }
};

JobOutcome ConvertJob(const ConversionJob& job, const std::string& renamed,
                      const ConversionHooks& hooks, const office::ApplicationFactory& startOffice) {
    if (!renamed.empty()) {
        ReportScope scope(job.sourcePath);
        ReportError(renamed, ReportKind::Warning);
    }
    std::unique_ptr<ProgressCallback> progress;
    if (hooks.makeProgress)
        progress = hooks.makeProgress(job);
    if (!progress)
        progress = std::make_unique<SilentProgress>();
    JobOutcome outcome = ConvertDeck(job, *progress, startOffice);
    progress.reset();  // the window goes (and the main window comes back) before the next job
    return outcome;
}

// The job slots of a run: a job takes an idle slot (or a new one, so there are never more
// slots than jobs running at once) and gives it back when it is done.
class SlotPool {
public:
    SlotPool(const ConversionHooks& hooks, const ConversionSettings& settings) {
        policy_.restartAfter = settings.RestartAfter;  // 0 or less: no limit
        policy_.memoryLimitMiB = hooks.officeMemoryLimitMiB;
        start_ = hooks.startWarmOffice ? hooks.startWarmOffice : office::ReusableLibreOffice();
    }
    // Ends every slot's office, all at once.
    ~SlotPool() {
        std::vector<std::thread> enders;
        for (auto& slot : idle_)
            enders.emplace_back([slot = std::move(slot)]() mutable { slot.reset(); });
        for (std::thread& ender : enders)
            ender.join();
    }

    std::unique_ptr<office::OfficeSlot> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (idle_.empty())
            return std::make_unique<office::OfficeSlot>(start_, policy_);
        auto slot = std::move(idle_.back());
        idle_.pop_back();
        return slot;
    }
    void GiveBack(std::unique_ptr<office::OfficeSlot> slot) {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(slot));
    }

private:
    office::OfficeSlotPolicy policy_;
    office::ReusableOfficeFactory start_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<office::OfficeSlot>> idle_;
};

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
    {
        SlotPool slots(hooks, settings);
        RunParallelJobs(
            jobs.size(), hooks.parallelJobs,
            [&](size_t a, size_t b) { return JobsCollide(jobs[a], jobs[b]); },
            [&](size_t i) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++started;
                }
                JobOutcome outcome;
                if (hooks.startOffice) {
                    outcome = ConvertJob(jobs[i], renamed[i], hooks, hooks.startOffice);
                } else {
                    std::unique_ptr<office::OfficeSlot> slot = slots.Take();
                    outcome = ConvertJob(jobs[i], renamed[i], hooks, slot->Factory());
                    slot->DeckEnded(outcome == JobOutcome::Converted);
                    slots.GiveBack(std::move(slot));
                }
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
    }  // every slot's office ends here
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
