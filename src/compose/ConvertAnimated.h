#pragma once

#include <functional>
#include <string>

#include "analysis/PresentationModel.h"
#include "office/Application.h"

namespace lv {

// What the animation-preserving engine needs of a job.
struct AnimatedConversion {
    std::string sourcePath;    // the presentation
    std::string swfPath;       // the movie to write
    std::string outputFolder;  // where the movie and the sound movies go
    // The conversion's progress (kind, text, number): kind 3 shows the display, 0 sets a
    // range, 1 is a step with its text. Returns 0 when the user cancelled.
    std::function<int(int, const std::string&, int)> progress;
    office::ApplicationFactory startOffice;  // empty: LibreOffice
    bool noPrint = false;   // players that honour the "no print" label leave the movie out
    bool blankEnd = false;  // the movie ends in an empty frame after the last slide
    // When set, the deck is analysed into this model, which the caller keeps (for what
    // it writes beside the movie); else into one of the conversion's own.
    PresentationModel* model = nullptr;
};

// Converts one presentation into one movie with its masters, shapes, pictures, native
// text, links, builds, transitions and slide sounds. Checks the output folder first
// ("Failed to convert!\nPlease make sure the output folder exists!"), analyses the deck
// (exported pictures and sounds go into a private temporary folder that goes with the
// call), writes the sound movies beside the movie, and composes and saves the movie.
// Returns 1 when the movie was written. Returns 0 when it was not: every failure has
// been reported, a cancel is not; no movie, sound movie or temporary file is left then.
int ConvertAnimated(const AnimatedConversion& job);

}  // namespace lv
