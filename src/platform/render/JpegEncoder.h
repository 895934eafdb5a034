#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/FramePixels.h"

namespace lv {

// Encodes a frame as a baseline JPEG (ISO/IEC 10918-1) in memory with libjpeg-turbo.
// `quality` is libjpeg's 0..100 scale (0 counts as 1, above 100 as 100). Returns false
// with libjpeg's message in `error` when encoding fails; `jpeg` is then left empty.
bool EncodeJpeg(const FramePixels& pixels, int quality, std::vector<unsigned char>& jpeg,
                std::string& error);

// Encodes a picture given pixel by pixel as red, green, blue (made-up pictures for tests,
// benchmarks and demonstrations). Throws std::runtime_error when encoding fails.
std::vector<uint8_t> EncodeJpegFromPixels(
    int width, int height, int quality,
    const std::function<void(int x, int y, uint8_t rgb[3])>& pixel);

}  // namespace lv
