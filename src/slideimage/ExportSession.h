#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "office/Presentation.h"
#include "slideimage/SlideTimingList.h"

namespace lv {

class SlideEncoding;

// The slide images the job will make: when a frame size is set, the office draws every
// slide itself at that size (plus the one-pixel overlap on every side) and the pictures
// are encoded as JPEG at `quality` while it draws the next; without one, the slides are
// exported as single-page PDFs and rendered afterwards.
struct SlideFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t quality = 0;
};

// How long each step of one export took, in seconds (for benchmarks and logs).
struct ExportStepTimes {
    double start = 0;    // starting the office
    double open = 0;     // opening the presentation
    double read = 0;     // the driver's own reading of the deck (0 when not requested)
    double timings = 0;  // reading the advance times (0 when not requested)
    double save = 0;     // writing the slide files (drawing them, when the office draws)
    double quit = 0;     // ending the office
};

// What ExportPresentation found for one presentation; made empty by the driver per
// presentation and dropped after it.
struct ExportSession {
    // What the driver asks for before the export; see SlideFrame.
    SlideFrame frame;
    // When set, called with the open presentation before anything else of it is read,
    // for what the driver reads of the deck beyond its pictures (the movie needs
    // nothing else). Office errors it throws end the export like the export's own.
    std::function<void(office::Presentation&)> readDeck;
    // Full paths of the exported slide files (one single-page PDF each, or one PNG
    // picture each when the office draws), in slide order.
    std::vector<std::string> metafilePaths;
    // Per slide, the autoplay delay in milliseconds; empty unless timings were requested.
    SlideTimingList timings;
    ExportStepTimes stepTimes;
    // The encoding of the pictures the office drew, running while it drew them; made by
    // ExportPresentation when the office draws, collected by EncodeSlideImages.
    std::shared_ptr<SlideEncoding> encoding;
};

}  // namespace lv
