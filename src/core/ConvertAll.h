#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ConversionJob.h"
#include "core/ConversionSettings.h"
#include "core/JobOutcome.h"
#include "core/ProgressCallback.h"
#include "office/Application.h"
#include "office/OfficeSlot.h"

namespace lv {

// What the program or the converter plugs into a conversion run.
struct ConversionHooks {
    // Starts a new office for every job (tests' fake office). Empty: each job slot keeps
    // an office warm between its decks (startWarmOffice).
    office::ApplicationFactory startOffice;
    // Starts the warm office of a job slot. Empty: LibreOffice.
    office::ReusableOfficeFactory startWarmOffice;
    // A slot's office is replaced after a deck once its resident memory passes this
    // (MiB; 0: no limit). How many decks it serves is the RestartAfter setting.
    int64_t officeMemoryLimitMiB = 1536;
    // Makes the progress display of one job (a ProgressWindow over the main window in
    // the program, a status line in the converter). Empty: no display.
    std::function<std::unique_ptr<ProgressCallback>(const ConversionJob&)> makeProgress;
    // Called before "Conversion list is empty!" is shown (the program shows the Files page).
    std::function<void()> showConversionList;
    // Opens the output folder after the last job when OpenDest is set. Empty: OpenFolder.
    std::function<void(const std::string& folder)> openFolder;
    // Once true no further deck starts (the converter's Ctrl-C).
    std::function<bool()> stopRequested;
    // Told when each job has ended, on the thread that ran it.
    std::function<void(const ConversionJob&, JobOutcome)> jobFinished;
    // Decks converted at once, each job slot with its own office. 1 runs everything on
    // the calling thread, as the program must.
    int parallelJobs = 1;
};

// What a run did. Decks never started (after a stop request) count as notStarted.
struct ConversionSummary {
    int converted = 0;
    int failed = 0;
    int cancelled = 0;
    int notStarted = 0;
};

// Converts every path in list order with the settings given (each job copies them when
// it is filled). A failed or cancelled job, or an office error, ends only that job.
// Each job slot (one per parallel job) keeps its office between its decks and replaces it
// after a deck that did not convert; every office has ended when ConvertAll returns.
// A later deck whose outputs would have the names of an earlier deck's of the same run
// is written as "NAME-2" (and so on), with a warning naming both decks; jobs that share
// a temporary folder never run at once and keep list order. When OpenDest is set the output folder
// is opened once, after the last job, however the jobs ended. An empty list reports "Conversion
// list is empty!".
ConversionSummary ConvertAll(const std::vector<std::string>& paths,
                             const ConversionSettings& settings, const ConversionHooks& hooks);

}  // namespace lv
