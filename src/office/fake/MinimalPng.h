#pragma once

#include <cstdint>
#include <string>

namespace lv::office {

// A valid 8-bit RGB PNG of `width` × `height` pixels filled with one colour
// (0xRRGGBB): what the fake backend draws for a slide.
std::string MinimalPng(int32_t width, int32_t height, uint32_t rgb);

}  // namespace lv::office
