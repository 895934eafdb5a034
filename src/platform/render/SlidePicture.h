#pragma once

#include <string>
#include <vector>

#include "platform/render/FramePixels.h"

namespace lv {

// Takes slide pictures the office drew itself at (width + 2) x (height + 2) pixels
// (PNG files) into a frame of width x height: each picture is laid onto white and its
// one-pixel border dropped, so that the frame shows the slide stretched over
// (-1, -1, width + 2, height + 2), overlapping the frame by one pixel on every side.
// One frame serves every picture read through it; pixels() shows the last one read.
class SlidePicture {
public:
    SlidePicture(int width, int height);

    // Reads the picture at `path`. Returns false, with a short cause in `error` (no path,
    // no trailing full stop), when the frame cannot be made, the file cannot be read, is
    // not a PNG, is damaged, or is not (width + 2) x (height + 2) pixels.
    bool Read(const std::string& path, std::string& error);

    FramePixels pixels() const;

    // The largest frame side read; the office draws no larger pictures.
    static constexpr int kMaxSide = 32765;

private:
    int width_;
    int height_;
    std::vector<unsigned char> frame_;    // 4 bytes per pixel, as FramePixels describes
    std::vector<unsigned char> file_;     // the last file's bytes, reused
    std::vector<unsigned char> picture_;  // the decoded picture with its border, reused
};

}  // namespace lv
