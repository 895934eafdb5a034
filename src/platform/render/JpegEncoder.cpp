#include "platform/render/JpegEncoder.h"

#include <stdexcept>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace lv {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps
// back to EncodeJpeg with the formatted message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings do not stop encoding; keep them off standard error.
void IgnoreMessage(j_common_ptr) {}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr J_COLOR_SPACE kFrameLayout = JCS_EXT_XRGB;
#else
constexpr J_COLOR_SPACE kFrameLayout = JCS_EXT_BGRX;
#endif

// The libjpeg part, free of C++ objects with destructors because longjmp skips them.
// Returns the malloc'ed JPEG and its size, or false with the message in `manager`.
bool Compress(const FramePixels& pixels, int quality, ErrorManager& manager, unsigned char*& out,
              unsigned long& outSize) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = ExitWithError;
    manager.base.output_message = IgnoreMessage;
    manager.message[0] = '\0';
    if (setjmp(manager.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    cinfo.input_components = 4;
    cinfo.in_color_space = kFrameLayout;
    jpeg_set_defaults(&cinfo);
    // Baseline: quantisation tables limited to 8-bit values whatever the quality.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data) +
                       static_cast<size_t>(cinfo.next_scanline) * pixels.stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool EncodeJpeg(const FramePixels& pixels, int quality, std::vector<unsigned char>& jpeg,
                std::string& error) {
    jpeg.clear();
    if (!pixels.data || pixels.width < 1 || pixels.height < 1 || pixels.stride < pixels.width * 4) {
        error = "there is no image to encode";
        return false;
    }
    if (quality < 0)
        quality = 0;
    if (quality > 100)
        quality = 100;
    ErrorManager manager;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool ok = Compress(pixels, quality, manager, out, outSize);
    if (ok)
        jpeg.assign(out, out + outSize);
    std::free(out);
    if (!ok)
        error = manager.message[0] ? manager.message : "the JPEG encoder failed";
    return ok;
}

std::vector<uint8_t> EncodeJpegFromPixels(
    int width, int height, int quality,
    const std::function<void(int x, int y, uint8_t rgb[3])>& pixel) {
    const int stride = width * 4;
    std::vector<unsigned char> frame(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = frame.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < width; ++x) {
            uint8_t rgb[3] = {0, 0, 0};
            pixel(x, y, rgb);
            // The frame is BGRX, as cairo lays it out.
            row[x * 4] = rgb[2];
            row[x * 4 + 1] = rgb[1];
            row[x * 4 + 2] = rgb[0];
            row[x * 4 + 3] = 0;
        }
    }
    std::vector<unsigned char> jpeg;
    std::string error;
    if (!EncodeJpeg(FramePixels{frame.data(), width, height, stride}, quality, jpeg, error))
        throw std::runtime_error("cannot encode a JPEG: " + error);
    return jpeg;
}

}  // namespace lv
