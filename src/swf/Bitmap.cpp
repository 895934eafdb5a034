/*
 * Builds SWF bitmap characters from three sources and writes each as one tag. JPEG bytes are only
 * checked: ReadJpegSize walks the marker segments to the frame header for the size and rejects
 * codings players cannot show, and define writes the bytes unchanged in DefineBitsJPEG2. PNG files
 * and RGBA memory are turned row by row into premultiplied ARGB and fed through Deflater, so only
 * the compressed stream is kept; define writes it as DefineBitsLossless2 format 5. The PNG path
 * keeps its libpng state in PngState because libpng errors long-jump out of the functions that
 * called setjmp.
 */
#include "swf/Bitmap.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "swf/ByteWriter.h"
#include "swf/Definition.h"
#include "swf/Tags.h"

namespace lv::swf {

namespace {

// The largest value of the UI16 width and height fields that define writes for lossless bitmaps.
constexpr int kMaxSide = 65535;

void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// Finds the frame header (SOFn) of a JPEG stream and reads the picture's size.
bool ReadJpegSize(const uint8_t* p, size_t size, int& width, int& height, std::string& why) {
    size_t i = 0;
    // Some SWF writers put an erroneous EOI+SOI pair in front; accept it.
    if (size >= 4 && p[0] == 0xFF && p[1] == 0xD9 && p[2] == 0xFF && p[3] == 0xD8)
        i = 2;
    // The start-of-image marker must be at i, which is 0, or 2 after the accepted prefix.
    if (size < i + 4 || p[i] != 0xFF || p[i + 1] != 0xD8) {
        why = "the bytes are not a JPEG picture (no start-of-image marker)";
        return false;
    }
    // Skips the SOI marker; from here each step expects a 0xFF marker byte.
    i += 2;
    while (i < size) {
        if (p[i] != 0xFF) {
            why = "the JPEG picture is damaged (a marker was expected at byte " +
                  std::to_string(i) + ")";
            return false;
        }
        while (i < size && p[i] == 0xFF)
            ++i;  // fill bytes
        // Input that ends in fill bytes falls through to the truncated message.
        if (i >= size)
            break;
        uint8_t marker = p[i++];
        // SOI, TEM and RST0..RST7 carry no length field, so the scan moves straight on to the next
        // marker.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // EOI or SOS before any SOF means the picture has no frame header to read.
        if (marker == 0xD9 || marker == 0xDA) {
            why = "the JPEG picture has no frame header before its image data";
            return false;
        }
        if (i + 2 > size)
            break;
        // The big-endian segment length counts its own two bytes but not the marker; e.g. a length
        // of 17 at i covers p[i]..p[i+16], and i += length lands on the next marker.
        size_t length = static_cast<size_t>(p[i]) << 8 | p[i + 1];
        if (length < 2 || i + length > size) {
            why = "the JPEG picture is truncated";
            return false;
        }
        // C4 (DHT), C8 (reserved JPG) and CC (DAC) lie in the SOF range but are not frame headers.
        bool isSof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isSof) {
            // Only C0 baseline, C1 extended sequential and C2 progressive Huffman coding get
            // through.
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) {
                why =
                    "the JPEG picture uses a coding players do not support (lossless, "
                    "hierarchical or arithmetic)";
                return false;
            }
            if (length < 8) {
                why = "the JPEG picture's frame header is truncated";
                return false;
            }
            // The SOF body is length (2), precision (1), height (2), width (2), component count
            // (1), hence the minimum length of 8.
            int precision = p[i + 2];
            height = p[i + 3] << 8 | p[i + 4];
            width = p[i + 5] << 8 | p[i + 6];
            int components = p[i + 7];
            if (precision != 8) {
                why = "the JPEG picture has " + std::to_string(precision) +
                      "-bit samples; players take 8-bit samples only";
                return false;
            }
            if (components != 1 && components != 3) {
                why = "the JPEG picture has " + std::to_string(components) +
                      " colour components; players take grey or YCbCr pictures only";
                return false;
            }
            if (width == 0 || height == 0) {
                why = "the JPEG picture's frame header gives no size";
                return false;
            }
            return true;
        }
        i += length;
    }
    why = "the JPEG picture is truncated before its frame header";
    return false;
}

// Premultiplies straight RGBA pixels into ARGB.
void PremultiplyToArgb(const uint8_t* rgba, uint8_t* argb, int width) {
    // Each channel is rounded to nearest; e.g. r = 200, a = 128 gives (25600 + 127) / 255 = 100.
    // Opaque pixels keep their values, and every pixel is reordered as A, R, G, B.
    for (int x = 0; x < width; ++x) {
        unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
        if (a != 255) {
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
        }
        argb[0] = static_cast<uint8_t>(a);
        argb[1] = static_cast<uint8_t>(r);
        argb[2] = static_cast<uint8_t>(g);
        argb[3] = static_cast<uint8_t>(b);
        rgba += 4;
        argb += 4;
    }
}

// zlib compression, fed row by row.
class Deflater {
public:
    Deflater() {
        std::memset(&z_, 0, sizeof z_);
        // The memset leaves zalloc, zfree and opaque null, so zlib uses its default allocator.
        ok_ = deflateInit(&z_, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    ~Deflater() {
        if (ok_)
            deflateEnd(&z_);
    }
    bool ok() const { return ok_; }
    // Each round grows out_ by 64 KiB, lets deflate fill it and trims back to what was written.
    // With last false it returns once all input is consumed; with last true it loops until
    // Z_STREAM_END. Z_BUF_ERROR only means no progress in this round and is not treated as a
    // failure.
    bool feed(const uint8_t* data, size_t size, bool last) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            size_t before = out_.size();
            size_t room = 64 * 1024;
            out_.resize(before + room);
            z_.next_out = out_.data() + before;
            z_.avail_out = static_cast<uInt>(room);
            int rc = deflate(&z_, flush);
            out_.resize(before + room - z_.avail_out);
            if (rc == Z_STREAM_END)
                return true;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
                return false;
            if (!last && z_.avail_in == 0)
                return true;
        }
    }
    // Hands over the whole compressed stream; call it only after a feed with last set has
    // succeeded.
    std::vector<uint8_t> take() {
        out_.shrink_to_fit();
        return std::move(out_);
    }

private:
    z_stream z_;
    bool ok_ = false;
    std::vector<uint8_t> out_;
};

// libpng reports errors by long-jumping back to the function that called setjmp; the
// functions holding a setjmp keep only plain C state.
struct PngState {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Filled by PngError with libpng's error text before it jumps back.
    char message[256] = {0};
    png_uint_32 width = 0, height = 0;
    // Set by png_set_interlace_handling; more than 1 means the picture is interlaced.
    int passes = 1;
    size_t rowBytes = 0;
};

// Copies the text, cut to fit message, then jumps back to the setjmp in PngReadHeader or
// PngReadRows, which returns false.
void PngError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text ? text : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped.
void PngWarning(png_structp, png_const_charp) {}

// Reads the header and sets the transforms to 8-bit RGBA.
bool PngReadHeader(PngState* s) {
    // setjmp returns nonzero only when PngError jumps back here.
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_init_io(s->png, s->file);
    png_read_info(s->png, s->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s->png, s->info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    s->width = w;
    s->height = h;
    if (w > static_cast<png_uint_32>(kMaxSide) || h > static_cast<png_uint_32>(kMaxSide))
        return true;         // the caller rejects the size before any pixel is decoded
    png_set_expand(s->png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    // 16-bit samples are scaled down to 8 bits.
    if (depth == 16)
        png_set_scale_16(s->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s->png);
    // Adds an opaque alpha byte after RGB when there is neither an alpha channel nor tRNS; with
    // tRNS, png_set_expand already supplies alpha.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s->png, s->info, PNG_INFO_tRNS))
        png_set_add_alpha(s->png, 0xFF, PNG_FILLER_AFTER);
    s->passes = png_set_interlace_handling(s->png);
    // Updating the info makes the row size reflect the transforms, which FromPngFile checks
    // against width × 4.
    png_read_update_info(s->png, s->info);
    s->rowBytes = png_get_rowbytes(s->png, s->info);
    return true;
}

// Reads the rows: one at a time into `row` (non-interlaced, calling `sink` per row), or
// the whole image into `rows` (interlaced).
bool PngReadRows(PngState* s, uint8_t* row, png_bytep* rows, void (*sink)(void*, const uint8_t*),
                 void* sinkArg) {
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    // An interlaced picture needs every pass before any row is complete, so it is read whole.
    if (rows) {
        png_read_image(s->png, rows);
    } else {
        for (png_uint_32 y = 0; y < s->height; ++y) {
            png_read_row(s->png, row, nullptr);
            sink(sinkArg, row);
        }
    }
    // Reads the chunks after the image data, so errors there also fail the load.
    png_read_end(s->png, nullptr);
    return true;
}

// Carries the deflater and the ARGB row buffer through the C callback; done counts rows so the row
// where done reaches height is fed with Z_FINISH.
struct RowSink {
    Deflater* deflater;
    std::vector<uint8_t>* argb;
    int width;
    png_uint_32 done;
    png_uint_32 height;
    bool ok;
};

// After a zlib failure rows are still counted but no longer fed, and ok stays false.
void SinkRow(void* arg, const uint8_t* rgba) {
    auto* sink = static_cast<RowSink*>(arg);
    PremultiplyToArgb(rgba, sink->argb->data(), sink->width);
    ++sink->done;
    if (sink->ok)
        sink->ok = sink->deflater->feed(sink->argb->data(), sink->argb->size(),
                                        sink->done == sink->height);
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::FromJpeg(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size == 0) {
        SetError(error, "the JPEG picture is empty");
        return nullptr;
    }
    if (size > 0xFFFFFFF0u) {
        SetError(error, "the JPEG picture is larger than a SWF tag can hold");
        return nullptr;
    }
    int width = 0, height = 0;
    std::string why;
    if (!ReadJpegSize(data, size, width, height, why)) {
        SetError(error, why);
        return nullptr;
    }
    // Only the header is parsed; the bitmap refers to the caller's bytes.
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height));
    bitmap->jpeg_ = data;
    bitmap->jpegSize_ = size;
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::FromJpeg(std::vector<uint8_t> bytes, std::string* error) {
    auto bitmap = FromJpeg(bytes.data(), bytes.size(), error);
    if (bitmap) {
        bitmap->ownedJpeg_ = std::move(bytes);  // moving keeps the buffer where it is
        // jpeg_ is pointed at the owned buffer so it stays valid after `bytes` is gone.
        bitmap->jpeg_ = bitmap->ownedJpeg_.data();
    }
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::FromPngFile(const std::string& path, std::string* error) {
    PngState s;
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file) {
        SetError(error, "cannot open the PNG file " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    uint8_t signature[8] = {0};
    if (std::fread(signature, 1, 8, s.file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        std::fclose(s.file);
        SetError(error, "the file " + path + " is not a PNG picture");
        return nullptr;
    }
    // Rewinds so libpng reads the signature itself.
    std::fseek(s.file, 0, SEEK_SET);
    // &s is the error pointer, which is how PngError finds the message buffer.
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
    s.info = s.png ? png_create_info_struct(s.png) : nullptr;
    // Frees whatever libpng structures exist, passing null for any not created, closes the file
    // and reports `why`.
    auto finish = [&](const std::string& why) -> std::shared_ptr<Bitmap> {
        png_destroy_read_struct(s.png ? &s.png : nullptr, s.info ? &s.info : nullptr, nullptr);
        std::fclose(s.file);
        SetError(error, why);
        return nullptr;
    };
    if (!s.info)
        return finish("out of memory reading " + path);
    if (!PngReadHeader(&s))
        return finish("the PNG picture " + path + " does not decode: " + s.message);
    // The size is rejected after reading only the header, before any pixel buffer is allocated.
    if (s.width > static_cast<png_uint_32>(kMaxSide) ||
        s.height > static_cast<png_uint_32>(kMaxSide))
        return finish("the PNG picture " + path + " is " + std::to_string(s.width) + " x " +
                      std::to_string(s.height) +
                      " pixels; a SWF bitmap is at most 65535 pixels wide and high");
    if (s.rowBytes != static_cast<size_t>(s.width) * 4)
        return finish("the PNG picture " + path + " could not be converted to 8-bit RGBA");

    int width = static_cast<int>(s.width), height = static_cast<int>(s.height);
    Deflater deflater;
    if (!deflater.ok())
        return finish("zlib could not be initialised");
    std::vector<uint8_t> row(s.rowBytes);
    std::vector<uint8_t> argb(s.rowBytes);
    RowSink sink{&deflater, &argb, width, 0, s.height, true};
    bool ok;
    // Interlaced pictures buffer rowBytes × height bytes (e.g. 4,000,000 for 1000 × 1000) and then
    // feed the rows in order; other pictures stream through one row buffer.
    if (s.passes > 1) {
        std::vector<uint8_t> image(s.rowBytes * s.height);
        std::vector<png_bytep> rows(s.height);
        for (png_uint_32 y = 0; y < s.height; ++y)
            rows[y] = image.data() + y * s.rowBytes;
        ok = PngReadRows(&s, nullptr, rows.data(), nullptr, nullptr);
        if (ok)
            for (png_uint_32 y = 0; y < s.height; ++y)
                SinkRow(&sink, rows[y]);
    } else {
        ok = PngReadRows(&s, row.data(), nullptr, SinkRow, &sink);
    }
    if (!ok)
        return finish("the PNG picture " + path + " does not decode: " + s.message);
    if (!sink.ok)
        return finish("zlib failed to compress the picture " + path);
    // On success the libpng state and the file are released before the bitmap is built.
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    std::fclose(s.file);

    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height));
    bitmap->zlibArgb_ = deflater.take();
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::FromRgba(int width, int height, const uint8_t* rgba, size_t stride,
                                         std::string* error) {
    if (width <= 0 || height <= 0 || !rgba) {
        SetError(error, "the picture is empty");
        return nullptr;
    }
    if (width > kMaxSide || height > kMaxSide) {
        SetError(error, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; a SWF bitmap is at most 65535 pixels wide and high");
        return nullptr;
    }
    // A stride of 0 means tightly packed rows; e.g. width 10 gives 40 bytes.
    if (stride == 0)
        stride = static_cast<size_t>(width) * 4;
    Deflater deflater;
    std::vector<uint8_t> argb(static_cast<size_t>(width) * 4);
    bool ok = deflater.ok();
    // The last row is fed with Z_FINISH, which completes the stream that take returns.
    for (int y = 0; ok && y < height; ++y) {
        PremultiplyToArgb(rgba + y * stride, argb.data(), width);
        ok = deflater.feed(argb.data(), argb.size(), y == height - 1);
    }
    if (!ok) {
        SetError(error, "zlib failed to compress the picture");
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height));
    bitmap->zlibArgb_ = deflater.take();
    return bitmap;
}

// A JPEG tag head holds only the id. The lossless head also holds format 5 and the width and
// height as UI16, which is why both are limited to kMaxSide.
void Bitmap::define(DefinitionContext& context, uint16_t id) const {
    std::vector<uint8_t> head;
    ByteWriter w(head);
    w.u16(id);
    if (jpeg_) {
        context.addTagWithData(Tag::DefineBitsJPEG2, head, jpeg_, jpegSize_);
    } else {
        w.u8(5);  // 32-bit ARGB
        w.u16(static_cast<uint32_t>(width_));
        w.u16(static_cast<uint32_t>(height_));
        context.addTagWithData(Tag::DefineBitsLossless2, head, zlibArgb_.data(), zlibArgb_.size());
    }
}

}  // namespace lv::swf
