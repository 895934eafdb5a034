#pragma once

#include <cstdint>
#include <memory>

#include "swf/Button.h"
#include "swf/Movie.h"
#include "swf/MovieClip.h"
#include "swf/Shape.h"

namespace lv {

// The navigation bar: a 109 × 31 pixel grey clip with four round buttons that jump to
// the first, previous, next and last frame of the movie. Its origin is its top-left
// corner; the movie builder places it at the stage's bottom-right corner.
constexpr int kNavigationBarWidth = 109;
constexpr int kNavigationBarHeight = 31;

// The four round buttons, left to right.
enum class NavigationButton { First, Previous, Next, Last };

// A rectangle from (x1, y1) to (x2, y2) filled opaque with `colorRef` (0x00BBGGRR).
std::shared_ptr<swf::Shape> MakeFilledRectangle(double x1, double y1, double x2, double y2,
                                                uint32_t colorRef);

// One round button: a dark grey circle of radius 12 with its glyph, drawn one pixel up
// and left while the mouse is over it; its action runs when the mouse is pressed over it.
// Scripts are compiled by `movie`. With `blankEnd` the movie ends in an empty frame after
// the last slide, and the last button goes to the slide, one frame before the end.
std::shared_ptr<swf::Button> MakeNavigationButton(swf::Movie& movie, NavigationButton which,
                                                  bool blankEnd = false);

// The bar with its background and the four buttons, one frame.
std::shared_ptr<swf::MovieClip> MakeNavigationBar(swf::Movie& movie, bool blankEnd = false);

}  // namespace lv
