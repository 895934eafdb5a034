/*
 * Builds test inputs and decodes what the writer produced. MakeJpeg and WritePng make pictures
 * from computed or given pixels, and Inflate unpacks zlib data. DecodeShape, DecodeShapeRecords,
 * DecodePlace and SplitFrames turn TagInfo bodies into plain structures. The shape decoder reads
 * the header and style arrays byte-wise, then passes the same BitReader on to DecodeShapeRecords
 * for the bit-packed edges. Every decoder throws on layouts the tests do not expect and on
 * leftover bytes, so an extra field fails a test instead of being skipped.
 */
#include "TestSupport.h"

#include <cstdio>

#include <png.h>
#include <zlib.h>
#include "platform/render/JpegEncoder.h"

#include <cstdio>
#include <stdexcept>

namespace lv::swf::test {

// Red rises from 0 at the first column to 255 at the last, plus seed with 8-bit wrap; for example,
// width 3, x = 1 and seed 0 give 255/2 = 127. Dividing by 1 for one-pixel sizes avoids a division
// by zero. Blue mixes x, y and seed * 7, so different seeds give different images.
std::vector<uint8_t> MakeJpeg(int width, int height, int quality, uint8_t seed) {
    return EncodeJpegFromPixels(width, height, quality, [&](int x, int y, uint8_t rgb[3]) {
        rgb[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1) + seed);
        rgb[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
        rgb[2] = static_cast<uint8_t>((x + y + seed * 7) & 0xFF);
    });
}

void WritePng(const std::string& path, const PngSpec& spec) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The structs and the file are released and the
    // failure becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("libpng failed writing " + path);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // palette is flat r, g, b bytes, and a trailing incomplete triple is dropped; for example, 7
    // bytes give 2 entries.
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_color_16 trnsColor{};
    if (!spec.trns.empty()) {
        // For palette images trns holds one alpha byte per entry and is passed as it stands.
        if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        } else {
            // Other colour types take 16-bit big-endian samples: one for grey, three for RGB. For
            // example, bytes 0x01 0x02 give 0x0102.
            auto at = [&](size_t i) {
                return static_cast<png_uint_16>(spec.trns[i * 2] << 8 | spec.trns[i * 2 + 1]);
            };
            if (spec.colorType == PNG_COLOR_TYPE_GRAY) {
                trnsColor.gray = at(0);
            } else {
                trnsColor.red = at(0);
                trnsColor.green = at(1);
                trnsColor.blue = at(2);
            }
            png_set_tRNS(png, info, nullptr, 0, &trnsColor);
        }
    }
    png_write_info(png, info);
    // The row size is asked of libpng after the header is set, so it follows width, depth and
    // colour type. The pixel copy is then zero-padded or cut to exactly height rows of that size.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(spec.height));
    std::vector<uint8_t> pixels = spec.pixels;
    pixels.resize(rowBytes * spec.height);
    for (int y = 0; y < spec.height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    // Rows are given in plain order. png_write_image does the Adam7 passes itself when interlacing
    // is set.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The whole input is given at once, and output is drained in 64 KiB chunks until Z_STREAM_END.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& data) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw std::runtime_error("inflateInit");
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    std::vector<uint8_t> out;
    int rc;
    do {
        uint8_t chunk[65536];
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        // Any other result, including Z_BUF_ERROR when input runs out before the stream ends,
        // frees the stream and throws.
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            throw std::runtime_error("inflate failed");
        }
        // Only the bytes inflate wrote are kept: the chunk size minus what is left in avail_out.
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (rc != Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

std::vector<DecodedRecord> DecodeShapeRecords(BitReader& r) {
    // The 4-bit fill and line widths read here size every style index in the records that follow.
    int fillBits = static_cast<int>(r.ub(4));
    int lineBits = static_cast<int>(r.ub(4));
    std::vector<DecodedRecord> out;
    for (;;) {
        DecodedRecord d;
        // A leading 0 bit marks a non-edge record with five flags, all zero meaning the end
        // record. A leading 1 is an edge, and the next bit picks straight (1) or curved (0).
        if (r.ub(1) == 0) {
            bool newStyles = r.ub(1);
            d.hasLine = r.ub(1);
            d.hasFill1 = r.ub(1);
            d.hasFill0 = r.ub(1);
            d.hasMove = r.ub(1);
            if (!newStyles && !d.hasLine && !d.hasFill1 && !d.hasFill0 && !d.hasMove) {
                d.kind = DecodedRecord::End;
                out.push_back(d);
                break;
            }
            // New style arrays inside the records are not decoded and fail the test.
            if (newStyles)
                throw std::runtime_error("new styles not expected");
            d.kind = DecodedRecord::Style;
            // Fields come in the fixed order move, fill 0, fill 1, line, each only when its flag
            // is set.
            if (d.hasMove) {
                int n = static_cast<int>(r.ub(5));
                d.moveX = r.sb(n);
                d.moveY = r.sb(n);
            }
            if (d.hasFill0)
                d.fill0 = r.ub(fillBits);
            if (d.hasFill1)
                d.fill1 = r.ub(fillBits);
            if (d.hasLine)
                d.line = r.ub(lineBits);
        } else if (r.ub(1) == 1) {
            d.kind = DecodedRecord::Straight;
            // Edge widths are stored minus 2, so a stored 0 means 2-bit fields.
            d.numBits = static_cast<int>(r.ub(4)) + 2;
            d.general = r.ub(1);
            // A general line has both deltas. Otherwise one more bit picks a vertical line (dy
            // only) or a horizontal one (dx only).
            if (d.general) {
                d.dx = r.sb(d.numBits);
                d.dy = r.sb(d.numBits);
            } else {
                d.vertical = r.ub(1);
                if (d.vertical)
                    d.dy = r.sb(d.numBits);
                else
                    d.dx = r.sb(d.numBits);
            }
        } else {
            d.kind = DecodedRecord::Curved;
            d.numBits = static_cast<int>(r.ub(4)) + 2;
            // Control-point deltas come first, then anchor deltas, all with the same width.
            d.dx = r.sb(d.numBits);
            d.dy = r.sb(d.numBits);
            d.ax = r.sb(d.numBits);
            d.ay = r.sb(d.numBits);
        }
        out.push_back(d);
    }
    // Records end mid-byte. Aligning moves to the next byte, so DecodeShape's leftover check
    // compares whole bytes.
    r.align();
    return out;
}

DecodedShape DecodeShape(const TagInfo& tag) {
    // Code 32 is read as version 3 and code 22 as version 2; any other code is version 1. The
    // version decides extended counts and whether colours carry alpha.
    int version = tag.code == 32 ? 3 : tag.code == 22 ? 2 : 1;
    BitReader r(tag.body.data(), tag.body.size());
    DecodedShape s;
    s.id = r.u16();
    s.bounds = ReadRect(r);
    auto count = [&]() -> size_t {
        size_t n = r.u8();
        // In version 2 and later, a count byte of 0xFF is followed by a 16-bit count. Version 1
        // keeps 255 as the count.
        if (n == 0xFF && version >= 2)
            n = r.u16();
        return n;
    };
    size_t fills = count();
    for (size_t i = 0; i < fills; ++i) {
        DecodedShape::Fill f;
        f.type = r.u8();
        // Type 0 is a solid colour, with alpha only in version 3; otherwise alpha keeps its
        // default of 255. Types 0x40 to 0x43 carry a bitmap id and a matrix, and anything else
        // throws.
        if (f.type == 0) {
            f.r = r.u8();
            f.g = r.u8();
            f.b = r.u8();
            if (version >= 3)
                f.a = r.u8();
        } else if (f.type >= 0x40 && f.type <= 0x43) {
            f.bitmapId = r.u16();
            f.matrix = ReadMatrix(r);
        } else {
            throw std::runtime_error("unexpected fill type");
        }
        s.fills.push_back(f);
    }
    size_t lines = count();
    for (size_t i = 0; i < lines; ++i) {
        DecodedShape::Line l;
        l.width = r.u16();
        l.r = r.u8();
        l.g = r.u8();
        l.b = r.u8();
        if (version >= 3)
            l.a = r.u8();
        s.lines.push_back(l);
    }
    s.records = DecodeShapeRecords(r);
    // Every byte of the body must be used, so an extra or misplaced field shows up as an error.
    if (r.bytePos() != tag.body.size())
        throw std::runtime_error("bytes left after the shape");
    return s;
}

// version sets the width of clip event flags: 32 bits from version 6, 16 bits before.
DecodedPlace DecodePlace(const TagInfo& tag, int version) {
    if (tag.code != 26)
        throw std::runtime_error("not a PlaceObject2");
    BitReader r(tag.body.data(), tag.body.size());
    DecodedPlace p;
    uint8_t flags = r.u8();
    p.hasClipActions = flags & 0x80;
    p.hasClipDepth = flags & 0x40;
    p.hasName = flags & 0x20;
    // Ratio (0x10) and colour transform (0x08) have no reader here and are rejected.
    if (flags & 0x18)
        throw std::runtime_error("ratio or colour transform not expected");
    p.hasMatrix = flags & 0x04;
    p.hasCharacter = flags & 0x02;
    p.move = flags & 0x01;
    // Fields follow in the order depth, character, matrix, name, clip depth, actions, each only
    // when its flag is set.
    p.depth = r.u16();
    if (p.hasCharacter)
        p.characterId = r.u16();
    if (p.hasMatrix)
        p.matrix = ReadMatrix(r);
    if (p.hasName)
        p.name = r.str();
    if (p.hasClipDepth)
        p.clipDepth = r.u16();
    // The clip actions are a reserved 16-bit zero and the all-events flags, then records of event
    // flags, a 32-bit size and that many action bytes. An event field of 0 ends the list.
    if (p.hasClipActions) {
        auto flagsField = [&]() -> uint32_t { return version >= 6 ? r.u32() : r.u16(); };
        if (r.u16() != 0)
            throw std::runtime_error("clip actions: reserved field not 0");
        p.allEvents = flagsField();
        for (;;) {
            uint32_t events = flagsField();
            if (events == 0)
                break;
            uint32_t size = r.u32();
            DecodedPlace::ClipAction a;
            a.events = events;
            // A size larger than the bytes left makes u8() throw.
            for (uint32_t i = 0; i < size; ++i)
                a.actions.push_back(r.u8());
            p.clipActions.push_back(a);
        }
    }
    if (r.bytePos() != tag.body.size())
        throw std::runtime_error("bytes left after PlaceObject2");
    return p;
}

// Starts with one empty frame, and each ShowFrame (code 1) opens the next; End (code 0) is
// dropped. For example, [A, ShowFrame, B, ShowFrame, End] gives [[A], [B], []], so n ShowFrames
// yield n + 1 lists. The pointers point into tags.
std::vector<std::vector<const TagInfo*>> SplitFrames(const std::vector<TagInfo>& tags) {
    std::vector<std::vector<const TagInfo*>> frames(1);
    for (const auto& t : tags) {
        if (t.code == 1) {
            frames.emplace_back();
        } else if (t.code != 0) {
            frames.back().push_back(&t);
        }
    }
    return frames;
}

}  // namespace lv::swf::test
