#pragma once

#include <vector>

#include "swf/DisplayItem.h"

namespace lv {

// Every display item placed for the slide on the stage: its master entries, its static
// entries and the items of the build steps placed so far. The transition into the next
// slide removes them from the movie; the slide placement then empties the list and
// refills it.
using StageItems = std::vector<swf::DisplayItem*>;

}  // namespace lv
