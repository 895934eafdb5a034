#pragma once

#include <functional>
#include <string>

#include "analysis/JobTempFolder.h"
#include "analysis/PresentationModel.h"
#include "office/ColorSchemes.h"

namespace lv {

// Turns a WAV file into a sound movie in the job's output folder and sets `movie` to its
// path. Returns false when the conversion failed (having reported why); true with `movie`
// empty when the sound was skipped (unusable, told with a notice), and the slide then has
// no sound. The conversion belongs to the composer; the analysis only calls it.
using SoundConverter = std::function<bool(const std::string& wavPath, std::string& movie)>;

// What the parts of one analysis share while it walks the deck.
struct AnalysisContext {
    PresentationModel& model;
    // Resolves scheme colours; replaced as the walk moves from master to master.
    office::ColorScheme scheme;
    JobTempFolder& temp;
    SoundConverter convertSound;  // may be empty: sounds are then left out
    // The same for a sound that plays over and over until another replaces it (a
    // transition's sound looped until the next); empty: such sounds play once.
    SoundConverter convertLoopingSound;
};

// How a shape collection is read. At the notes level shapes get no action settings;
// shapes that are never drawn (a notes page and everything on it) get no picture and
// no text layout.
struct ShapeLevel {
    bool slide = true;
    bool drawn = true;
    // On a master, whose placeholders show their prompt texts only in the office's
    // editing view: the movie draws them only as a slide's footers, with the slide's own
    // values.
    bool master = false;
};

}  // namespace lv
