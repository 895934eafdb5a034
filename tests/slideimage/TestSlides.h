#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "slideimage/SlideImageList.h"

namespace lv::test {

struct SlideColor {
    uint8_t r, g, b;
};

// A baseline JPEG of w × h pixels in `color`, with a black square whose position follows
// `mark` (0, 1, 2, ...), so that slides can be told apart by colour and by pattern.
std::vector<unsigned char> MakeSlideJpeg(int w, int h, SlideColor color, int mark);

// `count` slides of w × h, each in a colour of its own (red, green, blue, yellow, ...).
SlideImageList MakeSlides(int count, int w, int h);

// The colour MakeSlides gives slide `index`.
SlideColor SlideColorAt(int index);

}  // namespace lv::test
