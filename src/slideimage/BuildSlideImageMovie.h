#pragma once

#include <cstdint>
#include <string>

#include "slideimage/SlideImageList.h"
#include "slideimage/SlideTimingList.h"

namespace lv {

// How a slide-image movie behaves, from the job's settings.
struct SlideMovieOptions {
    bool autoplay = false;         // AutoplayMode is not 0
    bool loop = false;             // AutoplayMode is 1
    uint32_t backgroundColor = 0;  // BgColor, 0x00BBGGRR
    int32_t navigationStyle = 0;   // ControlType: 0 none, 1 invisible, 2 bar on demand, 3 bar
    bool noPrint = false;          // the "!#p" label on the first frame: players do not print it
    bool blankEnd = false;         // an empty frame after the last slide
};

// Whether slides can be drawn at this frame size (1..SlideRenderer::kMaxSide each way);
// if not, reports "The frame width|height V pixels cannot be rendered: it must be
// between 1 and 32767." and returns false.
bool CheckFrameSizeDrawable(int32_t width, int32_t height);

// Writes a SWF 5 movie at 15 frames per second with one stopping frame per slide image,
// each image shown unscaled from the stage's top-left corner, with keyboard, click and
// navigation-bar control or a timed autoplay (never both; a one-image movie has
// neither). `width` and `height` are the stage size in pixels, as stored: any size the
// renderer can draw (1..SlideRenderer::kMaxSide).
//
// With `blankEnd` an empty, stopping frame follows the last slide: the navigation's
// next step and a single autoplay reach it, the bar's "last" button and a looping
// autoplay keep to the last slide.
//
// Returns true when the movie was written. Every failure is reported through
// ReportError and leaves no file: a frame size that cannot be drawn, no image, fewer
// timings than images while autoplay is in effect, an image that is not a JPEG, a file
// that cannot be written. The library's own warnings and errors are reported as
// "SWF-GEN-WARNING: ..." and "SWF-GEN-ERROR: ..."; the movie is still written after an
// SWF-GEN-ERROR (the caller's deck fails on the error but keeps the file). The image
// buffers are only read, and only during the call.
bool BuildSlideImageMovie(const std::string& outputPath, const SlideMovieOptions& options,
                          int32_t width, int32_t height, const SlideImageList& images,
                          const SlideTimingList& timings);

}  // namespace lv
