#pragma once

#include <vector>

namespace lv {

// The JPEG images of one slide-image job, in slide order: each buffer holds one
// complete baseline JPEG of the frame size, and its size() is the byte count. The list
// owns the buffers; they go when the list goes or is cleared.
struct SlideImageList {
    std::vector<std::vector<unsigned char>> buffers;
};

}  // namespace lv
