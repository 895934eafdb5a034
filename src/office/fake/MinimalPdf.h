#pragma once

#include <cstdint>
#include <string>

namespace lv::office {

// A valid one-page PDF of `width` × `height` points filled with one colour (0xRRGGBB):
// what the fake backend writes for a slide, so that what lies above the layer can
// render and check it.
std::string MinimalPdf(double width, double height, uint32_t rgb);

}  // namespace lv::office
