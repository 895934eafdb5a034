#pragma once

#include <memory>
#include <string_view>

#include "swf/Button.h"
#include "swf/Movie.h"

namespace lv {

// An invisible button covering (x1, y1)-(x2, y2): its only shape is the hit area, a
// black rectangle, so it shows nothing but reacts to the mouse. `script` runs when the
// mouse button is pressed over it; it is compiled by `movie`, which reports a script that
// does not compile.
std::shared_ptr<swf::Button> MakeStageButton(swf::Movie& movie, double x1, double y1, double x2,
                                             double y2, std::string_view script);

}  // namespace lv
