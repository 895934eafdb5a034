#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lv::test {

// A filled rectangle on a test page, in fractions of the page size (0..1), and its
// colour as 0xRRGGBB.
struct PageRect {
    double x, y, width, height;
    unsigned color;
};

// Writes a one-page PDF with cairo: a page of the given size in points with no
// background (transparent), carrying the rectangles.
void WritePdf(const std::string& path, double pageWidth, double pageHeight,
              const std::vector<PageRect>& rects);

// Writes an 8-bit RGBA PNG with libpng, pixel by pixel (`pixel` returns 0xAARRGGBB).
void WritePng(const std::string& path, int width, int height,
              const std::function<uint32_t(int x, int y)>& pixel);

// A JPEG decoded with libjpeg: RGB, 3 bytes per pixel, rows packed.
struct DecodedJpeg {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    bool baseline = false;  // the frame header is SOF0
    std::vector<unsigned char> rgb;

    unsigned pixel(int x, int y) const;  // 0xRRGGBB
};

DecodedJpeg DecodeJpeg(const std::vector<unsigned char>& jpeg);

// True when two colours differ by at most `tolerance` in each channel.
bool Near(unsigned a, unsigned b, int tolerance);

}  // namespace lv::test
