/*
 * Builds coloured test slides as JPEG bytes: MakeSlides gives slide i the colour SlideColorAt(i)
 * and mark i, and MakeSlideJpeg paints and encodes it.
 */
#include "TestSlides.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/JpegEncoder.h"

namespace lv::test {

SlideColor SlideColorAt(int index) {
    static const SlideColor kColors[] = {
        {220, 30, 30},  {30, 200, 40},  {40, 60, 230},  {240, 220, 20},
        {200, 40, 200}, {20, 200, 210}, {250, 140, 20}, {120, 120, 120},
    };
    // Colours repeat every eight slides, so slide 8 differs from slide 0 only by its mark.
    return kColors[index % 8];
}

std::vector<unsigned char> MakeSlideJpeg(int w, int h, SlideColor color, int mark) {
    const int stride = w * 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * h);
    const int side = std::max(4, std::min(w, h) / 6);
    // Side is a sixth of the shorter edge, at least 4; each mark moves the square 1.5 sides right,
    // wrapping within w - side: 320 × 240 with mark 2 gives side 40, x 120.
    const int markX = (mark * side * 3 / 2) % std::max(1, w - side);
    const int markY = h / 3;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inMark = x >= markX && x < markX + side && y >= markY && y < markY + side;
            unsigned char* p = &pixels[static_cast<size_t>(y) * stride + x * 4];
            p[0] = inMark ? 0 : color.b;
            p[1] = inMark ? 0 : color.g;
            p[2] = inMark ? 0 : color.r;
            p[3] = 255;
        }
    }
    FramePixels frame{pixels.data(), w, h, stride};
    std::vector<unsigned char> jpeg;
    std::string error;
    if (!EncodeJpeg(frame, 90, jpeg, error)) {
        throw std::runtime_error("JPEG encoding failed: " + error);
    }
    return jpeg;
}

SlideImageList MakeSlides(int count, int w, int h) {
    SlideImageList list;
    for (int i = 0; i < count; ++i) {
        list.buffers.push_back(MakeSlideJpeg(w, h, SlideColorAt(i), i));
    }
    return list;
}

}  // namespace lv::test
