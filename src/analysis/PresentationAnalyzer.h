#pragma once

#include <string>

#include "analysis/AnalysisContext.h"
#include "analysis/AnalysisProgress.h"
#include "office/Application.h"

namespace lv {

// Turns one presentation into a filled PresentationModel: starts the office, opens the
// deck read-only, walks masters and slides while reporting each step, and quits the
// office on every path. Exported pictures and sounds go into the job's folder.
class PresentationAnalyzer {
public:
    PresentationAnalyzer(office::ApplicationFactory startOffice, AnalysisProgress progress,
                         JobTempFolder& temp, SoundConverter convertSound = {},
                         SoundConverter convertLoopingSound = {});

    // 1 when the model has been filled; 0 when the analysis failed (reported through
    // ReportError) or was cancelled (no message). The model is then partly filled.
    int Analyze(const std::string& path, PresentationModel& model);

private:
    office::ApplicationFactory startOffice_;
    AnalysisProgress progress_;
    JobTempFolder& temp_;
    SoundConverter convertSound_;
    SoundConverter convertLoopingSound_;
};

// The office's error text as the user sees it: at most 500 characters.
std::string CutErrorText(const std::string& text);

}  // namespace lv
