/*
 * Helpers for the render tests. They write a PDF of coloured rectangles with cairo and a PNG from
 * a pixel function with libpng's simplified API. They also decode a JPEG with libjpeg, replacing
 * its exiting error handler with a longjmp back into `DecodeJpeg`, and compare two 0xRRGGBB
 * colours channel by channel.
 */
#include "RenderTestSupport.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <stdexcept>

namespace lv::test {

// Rectangles are given as fractions of the page and colours as 0xRRGGBB. Example: x = 0.5 on a
// 612-wide page starts at 306.
void WritePdf(const std::string& path, double pageWidth, double pageHeight,
              const std::vector<PageRect>& rects) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    for (const PageRect& r : rects) {
        cairo_set_source_rgb(cr, ((r.color >> 16) & 0xFF) / 255.0, ((r.color >> 8) & 0xFF) / 255.0,
                             (r.color & 0xFF) / 255.0);
        cairo_rectangle(cr, r.x * pageWidth, r.y * pageHeight, r.width * pageWidth,
                        r.height * pageHeight);
        cairo_fill(cr);
    }
    // Emits the page; destroying the surface then finishes the PDF file.
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// `pixel` returns 0xAARRGGBB, stored as R, G, B, A bytes, so a value with a zero top byte is fully
// transparent.
void WritePng(const std::string& path, int width, int height,
              const std::function<uint32_t(int x, int y)>& pixel) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t v = pixel(x, y);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = (v >> 16) & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = v & 0xFF;
            p[3] = (v >> 24) & 0xFF;
        }
    }
    // The simplified API needs the struct zeroed and its version set. A row stride of 0 tells it
    // the rows are packed at width × 4 bytes.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write the test picture " + path);
}

namespace {
// `base` comes first so that the `cinfo->err` pointer can be cast back to the whole `DecodeError`.
struct DecodeError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
// Replaces libjpeg's error exit, which would end the process, with a jump back to the `setjmp` in
// `DecodeJpeg`.
void DecodeExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<DecodeError*>(cinfo->err)->jump, 1);
}
// Suppresses libjpeg's warning and error messages.
void Quiet(j_common_ptr) {}
}  // namespace

DecodedJpeg DecodeJpeg(const std::vector<unsigned char>& jpeg) {
    DecodedJpeg result;
    if (jpeg.size() < 4)
        return result;
    // The frame header: SOF0 for baseline, SOF1/SOF2 for extended or progressive.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        // The first marker from 0xFFC0 to 0xFFC3 is taken as the frame header; only 0xC0 counts as
        // baseline. The range stops before 0xC4, which is a Huffman table marker.
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC3) {
            result.baseline = jpeg[i + 1] == 0xC0;
            break;
        }
    }
    jpeg_decompress_struct cinfo;
    DecodeError error;
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = DecodeExit;
    error.base.output_message = Quiet;
    // Reached a second time, with a nonzero result, only after `DecodeExit` jumps here; the
    // decoder is then torn down and the result reports failure.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        result.ok = false;
        return result;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // `components` records the file's own count before the output is converted to RGB.
    result.components = cinfo.num_components;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    result.width = static_cast<int>(cinfo.output_width);
    result.height = static_cast<int>(cinfo.output_height);
    result.rgb.resize(static_cast<size_t>(result.width) * result.height * 3);
    // Reads one scanline at a time into its row of the packed RGB buffer.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            result.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * result.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    result.ok = true;
    return result;
}

unsigned DecodedJpeg::pixel(int x, int y) const {
    const unsigned char* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    // Packs the three bytes as 0xRRGGBB.
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

bool Near(unsigned a, unsigned b, int tolerance) {
    // Checks the blue, green and red bytes, ignoring anything above bit 23. Example: 0xF40008
    // against 0xFF0000 differs by −11 in red and 8 in blue, so it passes a tolerance of 12.
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

}  // namespace lv::test
