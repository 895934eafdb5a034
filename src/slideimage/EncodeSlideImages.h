#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slideimage/ExportSession.h"
#include "slideimage/SlideImageList.h"

namespace lv {

// Renders every slide file of the session (single-page PDFs, in slide order) onto a
// white frame of `width` x `height` pixels, the slide stretched to the frame whatever
// its aspect ratio, and appends each frame to `images` as a baseline JPEG encoded at
// the low byte of `quality` (so 300 encodes at 44). Returns true when every slide was
// encoded; at the first failure it reports "cannot render slide N of FILE: cause" or
// "Failed to encode image!\n<the encoder's reason>" through ReportError and returns
// false, keeping the images encoded before it. When the office drew the slides
// (session.encoding), it collects the JPEGs encoded while the office drew them.
bool EncodeSlideImages(const ExportSession& session, int32_t quality, int32_t width, int32_t height,
                       SlideImageList& images);

// The same for a list of slide files.
bool EncodeSlideImages(const std::vector<std::string>& slidePaths, int32_t quality, int32_t width,
                       int32_t height, SlideImageList& images);

}  // namespace lv
