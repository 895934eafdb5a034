#pragma once

#include <string>
#include <vector>

#include "slideimage/SlideTimingList.h"

namespace lv {

// How long each step of one export took, in seconds (for benchmarks and logs).
struct ExportStepTimes {
    double start = 0;    // starting the office
    double open = 0;     // opening the presentation
    double timings = 0;  // reading the advance times (0 when not requested)
    double save = 0;     // writing the slide files
    double quit = 0;     // ending the office
};

// What ExportPresentation found for one presentation; made empty by the driver per
// presentation and dropped after it.
struct ExportSession {
    // Full paths of the exported slide files (one single-page PDF each), in slide order.
    std::vector<std::string> metafilePaths;
    // Per slide, the autoplay delay in milliseconds; empty unless timings were requested.
    SlideTimingList timings;
    ExportStepTimes stepTimes;
};

}  // namespace lv
