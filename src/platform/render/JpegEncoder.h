#pragma once

#include <string>
#include <vector>

#include "platform/render/FramePixels.h"

namespace lv {

// Encodes a frame as a baseline JPEG (ISO/IEC 10918-1) in memory with libjpeg-turbo.
// `quality` is libjpeg's 0..100 scale (0 counts as 1, above 100 as 100). Returns false
// with libjpeg's message in `error` when encoding fails; `jpeg` is then left empty.
bool EncodeJpeg(const FramePixels& pixels, int quality, std::vector<unsigned char>& jpeg,
                std::string& error);

}  // namespace lv
