#pragma once

#include <cstdint>
#include <vector>

namespace lv {

// The autoplay delays of one presentation, in slide order: one entry per slide, in
// milliseconds (a slide without an advance time has 1). Empty when autoplay is off.
struct SlideTimingList {
    std::vector<int32_t> delays;
};

}  // namespace lv
