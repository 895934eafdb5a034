#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/Character.h"

namespace lv::swf {

// A bitmap character: a JPEG (DefineBitsJPEG2) or a lossless picture with alpha
// (DefineBitsLossless2, 32-bit premultiplied ARGB, zlib-compressed). It is placed
// through a shape's bitmap fill, not directly.
class Bitmap : public Character {
public:
    // From JPEG bytes in memory. The bytes are NOT copied: the caller keeps them alive
    // and unchanged until every movie using the bitmap has been saved. Width and height
    // are read from the JPEG's SOF marker. Bytes that are not a baseline or progressive
    // JPEG of 1 or 3 components give nullptr and a reason in *error (when error is given).
    static std::shared_ptr<Bitmap> FromJpeg(const uint8_t* data, size_t size, std::string* error);
    // The same, taking the bytes over (moved, not copied): no lifetime to watch.
    static std::shared_ptr<Bitmap> FromJpeg(std::vector<uint8_t> bytes, std::string* error);

    // From a PNG file of any colour type and bit depth (palette, grey, 16-bit, tRNS),
    // through libpng's transforms to 8-bit RGBA, stored with premultiplied alpha. The
    // file is read completely here and may be deleted afterwards. A file that does not
    // decode, or a picture wider or taller than 65535 pixels, gives nullptr and a reason.
    static std::shared_ptr<Bitmap> FromPngFile(const std::string& path, std::string* error);

    // From 8-bit RGBA pixels with straight (not premultiplied) alpha, rows top to bottom,
    // `stride` bytes apart (0: width·4). Stored lossless like a PNG.
    static std::shared_ptr<Bitmap> FromRgba(int width, int height, const uint8_t* rgba,
                                            size_t stride, std::string* error);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isJpeg() const { return jpeg_ != nullptr; }

    void define(DefinitionContext& context, uint16_t id) const override;

private:
    Bitmap(int width, int height) : width_(width), height_(height) {}
    int width_ = 0, height_ = 0;
    // JPEG: borrowed or owned bytes.
    const uint8_t* jpeg_ = nullptr;
    size_t jpegSize_ = 0;
    std::vector<uint8_t> ownedJpeg_;
    // Lossless: zlib-compressed premultiplied ARGB.
    std::vector<uint8_t> zlibArgb_;
};

}  // namespace lv::swf
