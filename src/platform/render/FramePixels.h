#pragma once

namespace lv {

// The pixels of one rendered frame: 4 bytes per pixel in cairo's native 32-bit xRGB
// layout (bytes B, G, R, unused on a little-endian machine), rows `stride` bytes apart.
struct FramePixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

}  // namespace lv
