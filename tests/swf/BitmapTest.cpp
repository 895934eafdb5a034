// Bitmaps: JPEG bytes as given with the size from the frame header; PNG of every colour
// type through libpng to premultiplied ARGB; bad input.

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "TestEnvironment.h"
#include "TestSupport.h"
#include "swf/Bitmap.h"
#include "swf/Movie.h"
#include "swf/Shape.h"

namespace lv::swf {
namespace {

// The bitmap's defining tag, from a movie that fills a shape with it.
test::TagInfo DefineTag(const std::shared_ptr<Bitmap>& bitmap) {
    // Four lines from the origin trace a closed rectangle of the bitmap's size, filled with the
    // bitmap on the right of the path.
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap));
    shape->drawLine(bitmap->width(), 0);
    shape->drawLine(0, bitmap->height());
    shape->drawLine(-bitmap->width(), 0);
    shape->drawLine(0, -bitmap->height());
    Movie movie;
    movie.add(shape);
    movie.nextFrame();
    auto parsed = test::ReadMovie(movie.toBytes());
    // Codes 21 and 36 are DefineBitsJPEG2 and DefineBitsLossless2; the first match is returned,
    // else an empty TagInfo after a recorded failure.
    for (const auto& t : parsed.tags)
        if (t.code == 21 || t.code == 36)
            return t;
    ADD_FAILURE() << "no bitmap tag";
    return {};
}

// ARGB pixels of a lossless bitmap tag.
std::vector<uint8_t> Argb(const test::TagInfo& tag, int& width, int& height) {
    EXPECT_EQ(tag.code, 36);
    EXPECT_TRUE(tag.longForm);
    EXPECT_EQ(tag.body[2], 5);  // 32-bit ARGB
    // The body holds the 2-byte id, the format byte, little-endian 16-bit width and height, then
    // from byte 7 the zlib-compressed pixels.
    width = tag.body[3] | tag.body[4] << 8;
    height = tag.body[5] | tag.body[6] << 8;
    return test::Inflate(std::vector<uint8_t>(tag.body.begin() + 7, tag.body.end()));
}

TEST(Bitmap, JpegSizeComesFromTheFrameHeaderAndTheBytesGoInUnchanged) {
    auto jpeg = test::MakeJpeg(64, 48);
    std::string error;
    auto bitmap = Bitmap::FromJpeg(jpeg.data(), jpeg.size(), &error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_EQ(bitmap->width(), 64);
    EXPECT_EQ(bitmap->height(), 48);
    EXPECT_TRUE(bitmap->isJpeg());
    auto tag = DefineTag(bitmap);
    EXPECT_EQ(tag.code, 21);  // DefineBitsJPEG2
    EXPECT_TRUE(tag.longForm);
    // The body is the 2-byte character id followed by the JPEG exactly as given, hence jpeg's size
    // plus 2.
    ASSERT_EQ(tag.body.size(), jpeg.size() + 2);
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), tag.body.begin() + 2));
}

TEST(Bitmap, JpegBytesAreBorrowedNotCopied) {
    auto jpeg = test::MakeJpeg(16, 16);
    auto bitmap = Bitmap::FromJpeg(jpeg.data(), jpeg.size(), nullptr);
    ASSERT_TRUE(bitmap);
    Movie movie;
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap));
    shape->drawLine(16, 16);
    movie.add(shape);
    movie.nextFrame();
    // The buffer changes after FromJpeg but before toBytes; finding the changed bytes in the
    // output shows the bitmap reads jpeg's storage at save time, so that buffer must stay alive
    // until then.
    jpeg[jpeg.size() - 3] ^= 0xFF;  // the movie writes what the buffer holds at save time
    auto bytes = movie.toBytes();
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), jpeg.begin(), jpeg.end()), bytes.end());
}

TEST(Bitmap, OwnedJpegBytes) {
    auto jpeg = test::MakeJpeg(20, 10);
    auto copy = jpeg;
    // The bitmap now owns the moved-in bytes, so the tag is compared with the copy taken
    // beforehand.
    auto bitmap = Bitmap::FromJpeg(std::move(jpeg), nullptr);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 20);
    auto tag = DefineTag(bitmap);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), tag.body.begin() + 2));
}

TEST(Bitmap, BytesThatAreNotAJpegGiveAClearError) {
    std::string error;
    const uint8_t text[] = "hello, this is not a picture";
    EXPECT_FALSE(Bitmap::FromJpeg(text, sizeof text, &error));
    EXPECT_NE(error.find("not a JPEG"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::FromJpeg(nullptr, 0, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;

    auto jpeg = test::MakeJpeg(32, 32);
    std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + 30);
    EXPECT_FALSE(Bitmap::FromJpeg(truncated.data(), truncated.size(), &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    // Start and end markers with nothing between: well formed, yet there is no frame header to
    // give a size.
    std::vector<uint8_t> noFrame{0xFF, 0xD8, 0xFF, 0xD9};
    EXPECT_FALSE(Bitmap::FromJpeg(noFrame.data(), noFrame.size(), &error));
    EXPECT_NE(error.find("frame header"), std::string::npos) << error;

    // A lossless JPEG (SOF3) is no picture a player shows.
    std::vector<uint8_t> lossless{0xFF, 0xD8, 0xFF, 0xC3, 0x00, 0x0B, 8, 0, 1, 0, 1, 1, 1, 0x11, 0};
    EXPECT_FALSE(Bitmap::FromJpeg(lossless.data(), lossless.size(), &error));
    EXPECT_NE(error.find("do not support"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::FromJpeg(lossless.data(), lossless.size(), nullptr));  // no error out
}

TEST(Bitmap, RgbaPngIsPremultipliedArgb) {
    std::string path = test::MakeTempDir() + "/rgba.png";
    test::PngSpec spec;
    spec.width = 3;
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    spec.pixels = {255, 0, 0, 128, 10, 20, 30, 255, 200, 100, 50, 0};
    test::WritePng(path, spec);
    std::string error;
    auto bitmap = Bitmap::FromPngFile(path, &error);
    ASSERT_TRUE(bitmap) << error;
    EXPECT_FALSE(bitmap->isJpeg());
    EXPECT_EQ(bitmap->width(), 3);
    EXPECT_EQ(bitmap->height(), 1);
    int w = 0, h = 0;
    auto argb = Argb(DefineTag(bitmap), w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    // Red 255 at alpha 128 premultiplies to 255 × 128 / 255 = 128, the opaque pixel is unchanged,
    // and alpha 0 zeroes all four bytes whatever the colour.
    EXPECT_EQ(argb, (std::vector<uint8_t>{128, 128, 0, 0, 255, 10, 20, 30, 0, 0, 0, 0}));
}

TEST(Bitmap, PaletteWithTransparency) {
    std::string path = test::MakeTempDir() + "/palette.png";
    test::PngSpec spec;
    spec.width = 2;
    spec.bitDepth = 4;
    spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {255, 255, 255, 0, 0, 255};
    spec.trns = {255, 0};  // the second entry is transparent
    // At depth 4 one byte holds two indices, high nibble first: index 0 is opaque white, index 1
    // is blue with tRNS alpha 0, which premultiplies to all zeros.
    spec.pixels = {0x01};  // 4-bit indices: 0, 1
    test::WritePng(path, spec);
    std::string error;
    auto bitmap = Bitmap::FromPngFile(path, &error);
    ASSERT_TRUE(bitmap) << error;
    int w = 0, h = 0;
    auto argb = Argb(DefineTag(bitmap), w, h);
    EXPECT_EQ(argb, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 0}));
}

TEST(Bitmap, SixteenBitGreyAndOneBitGrey) {
    std::string dir = test::MakeTempDir();
    test::PngSpec grey16;
    grey16.width = 2;
    grey16.bitDepth = 16;
    grey16.colorType = PNG_COLOR_TYPE_GRAY;
    // 16-bit samples keep their high byte: 0xFFFF gives 255, 0x8000 gives 128.
    grey16.pixels = {0xFF, 0xFF, 0x80, 0x00};
    test::WritePng(dir + "/g16.png", grey16);
    std::string error;
    auto bitmap = Bitmap::FromPngFile(dir + "/g16.png", &error);
    ASSERT_TRUE(bitmap) << error;
    int w = 0, h = 0;
    auto argb = Argb(DefineTag(bitmap), w, h);
    EXPECT_EQ(argb, (std::vector<uint8_t>{255, 255, 255, 255, 255, 128, 128, 128}));

    test::PngSpec grey1;
    grey1.width = 8;
    grey1.bitDepth = 1;
    grey1.colorType = PNG_COLOR_TYPE_GRAY;
    grey1.pixels = {0b10000001};
    test::WritePng(dir + "/g1.png", grey1);
    bitmap = Bitmap::FromPngFile(dir + "/g1.png", &error);
    ASSERT_TRUE(bitmap) << error;
    argb = Argb(DefineTag(bitmap), w, h);
    ASSERT_EQ(argb.size(), 32u);
    // argb[4 × i + 1] is the red byte of pixel i; 0b10000001 makes pixels 0 and 7 white and 1 to 6
    // black.
    EXPECT_EQ(argb[1], 255);   // white
    EXPECT_EQ(argb[5], 0);     // black
    EXPECT_EQ(argb[29], 255);  // white
    EXPECT_EQ(argb[0], 255);   // opaque
}

TEST(Bitmap, RgbWithTrnsColourAndInterlacing) {
    std::string path = test::MakeTempDir() + "/rgb.png";
    test::PngSpec spec;
    spec.width = 5;
    spec.height = 3;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    spec.interlaced = true;
    // For RGB, tRNS holds one 16-bit sample per channel naming a single transparent colour; only
    // pixel 7 uses it.
    spec.trns = {0, 1, 0, 2, 0, 3};  // RGB (1, 2, 3) is transparent
    for (int i = 0; i < 15; ++i) {
        bool clear = i == 7;
        spec.pixels.insert(spec.pixels.end(), {static_cast<uint8_t>(clear ? 1 : 100 + i),
                                               static_cast<uint8_t>(clear ? 2 : i),
                                               static_cast<uint8_t>(clear ? 3 : 50)});
    }
    test::WritePng(path, spec);
    std::string error;
    auto bitmap = Bitmap::FromPngFile(path, &error);
    ASSERT_TRUE(bitmap) << error;
    int w = 0, h = 0;
    auto argb = Argb(DefineTag(bitmap), w, h);
    ASSERT_EQ(argb.size(), 60u);
    for (int i = 0; i < 15; ++i) {
        if (i == 7) {
            // The transparent pixel premultiplies to alpha 0 and red 0; interlacing must leave
            // every other pixel in its row-major place.
            EXPECT_EQ(argb[i * 4], 0);
            EXPECT_EQ(argb[i * 4 + 1], 0);
        } else {
            EXPECT_EQ(argb[i * 4], 255);
            EXPECT_EQ(argb[i * 4 + 1], 100 + i);
            EXPECT_EQ(argb[i * 4 + 2], i);
        }
    }
}

TEST(Bitmap, LosslessBitmapFillUsesDefineShape3) {
    std::string path = test::MakeTempDir() + "/a.png";
    test::PngSpec spec;
    spec.pixels = {1, 2, 3, 4};
    test::WritePng(path, spec);
    auto bitmap = Bitmap::FromPngFile(path, nullptr);
    ASSERT_TRUE(bitmap);
    auto shape = std::make_shared<Shape>();
    shape->setRightFill(shape->addBitmapFill(bitmap, BitmapFillType::Repeating));
    shape->drawLine(1, 0);
    shape->drawLine(0, 1);
    Movie movie;
    movie.add(shape);
    movie.nextFrame();
    auto parsed = test::ReadMovie(movie.toBytes());
    ASSERT_EQ(parsed.count(32), 1);
    auto s = test::DecodeShape(*parsed.withCode(32)[0]);
    ASSERT_EQ(s.fills.size(), 1u);
    // 0x40 is the repeating bitmap fill; the bitmap is the movie's first character, id 1, and 20
    // << 16 is 20.0 in 16.16 fixed point.
    EXPECT_EQ(s.fills[0].type, 0x40);
    EXPECT_EQ(s.fills[0].bitmapId, 1);
    // One bitmap pixel per unit: 20 twips per pixel.
    EXPECT_EQ(s.fills[0].matrix.a, 20 << 16);
    EXPECT_EQ(s.fills[0].matrix.d, 20 << 16);
}

TEST(Bitmap, PngThatDoesNotDecodeGivesAClearError) {
    std::string dir = test::MakeTempDir();
    std::string error;
    EXPECT_FALSE(Bitmap::FromPngFile(dir + "/missing.png", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    test::WriteFile(dir + "/text.png", "not a picture at all");
    EXPECT_FALSE(Bitmap::FromPngFile(dir + "/text.png", &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

    // A real PNG cut in the middle of its image data.
    test::PngSpec spec;
    spec.width = 64;
    spec.height = 64;
    for (int i = 0; i < 64 * 64 * 4; ++i)
        spec.pixels.push_back(static_cast<uint8_t>(i * 7919 >> 3));
    test::WritePng(dir + "/whole.png", spec);
    std::string whole = test::ReadFile(dir + "/whole.png");
    test::WriteFile(dir + "/cut.png", whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(Bitmap::FromPngFile(dir + "/cut.png", &error));
    EXPECT_NE(error.find("does not decode"), std::string::npos) << error;

    // Damaged header (CRC mismatch).
    std::string damaged = whole;
    // Byte 16 follows the 8-byte signature and the IHDR length and type, so it lies in the
    // header's data and breaks its CRC.
    damaged[16] ^= 0x55;
    test::WriteFile(dir + "/damaged.png", damaged);
    EXPECT_FALSE(Bitmap::FromPngFile(dir + "/damaged.png", &error));
    EXPECT_NE(error.find("does not decode"), std::string::npos) << error;
}

TEST(Bitmap, WiderThan65535PixelsIsAClearError) {
    std::string path = test::MakeTempDir() + "/wide.png";
    test::PngSpec spec;
    // A bitmap tag stores width in 16 bits, as Argb reads it, so 70000 cannot be written; the
    // error must name both the limit and the width.
    spec.width = 70000;
    spec.height = 1;
    spec.bitDepth = 1;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    test::WritePng(path, spec);
    std::string error;
    EXPECT_FALSE(Bitmap::FromPngFile(path, &error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
    EXPECT_NE(error.find("70000"), std::string::npos) << error;

    std::vector<uint8_t> pixel(4, 255);
    EXPECT_FALSE(Bitmap::FromRgba(65536, 1, pixel.data(), 0, &error));
    EXPECT_NE(error.find("65535"), std::string::npos) << error;
}

TEST(Bitmap, DamagedJpegAndPngBytesNeverCrash) {
    // Random damage: every call either gives a bitmap with a size or a reason.
    auto jpeg = test::MakeJpeg(24, 16);
    uint32_t seed = 12345;
    // A fixed-seed linear congruential generator, so every run damages the same bytes; the comma
    // expression advances seed and returns its upper 24 bits.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int i = 0; i < 3000; ++i) {
        // Each round keeps a prefix of 1 to size bytes, then overwrites up to three bytes among
        // the first 200.
        std::vector<uint8_t> bytes(jpeg.begin(), jpeg.begin() + (next() % jpeg.size()) + 1);
        for (int k = 0, n = static_cast<int>(next() % 4); k < n; ++k)
            bytes[next() % std::min<size_t>(bytes.size(), 200)] = static_cast<uint8_t>(next());
        std::string error;
        auto bitmap = Bitmap::FromJpeg(bytes.data(), bytes.size(), &error);
        if (bitmap) {
            EXPECT_GT(bitmap->width(), 0);
            EXPECT_GT(bitmap->height(), 0);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string dir = test::MakeTempDir();
    test::PngSpec spec;
    spec.width = 16;
    spec.height = 16;
    for (int i = 0; i < 16 * 16 * 4; ++i)
        spec.pixels.push_back(static_cast<uint8_t>(i * 31));
    test::WritePng(dir + "/good.png", spec);
    std::string good = test::ReadFile(dir + "/good.png");
    for (int i = 0; i < 200; ++i) {
        // At least nine bytes are kept and changes start at index 8, so the 8-byte PNG signature
        // always survives.
        std::string bytes = good.substr(0, 9 + next() % (good.size() - 9));  // signature kept
        for (int k = 0, n = static_cast<int>(next() % 3); k < n; ++k)
            bytes[8 + next() % (bytes.size() - 8)] ^= static_cast<char>(next());
        test::WriteFile(dir + "/bad.png", bytes);
        std::string error;
        auto bitmap = Bitmap::FromPngFile(dir + "/bad.png", &error);
        // Only failures are checked: a damaged PNG may still yield a bitmap.
        if (!bitmap) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Bitmap, FromRgbaPremultiplies) {
    std::vector<uint8_t> rgba{255, 255, 255, 51, 0, 0, 0, 255};
    // Width 1, height 2, stride 4; white at alpha 51 becomes 51 in every channel, and opaque black
    // stays 255, 0, 0, 0.
    auto bitmap = Bitmap::FromRgba(1, 2, rgba.data(), 4, nullptr);
    ASSERT_TRUE(bitmap);
    int w = 0, h = 0;
    auto argb = Argb(DefineTag(bitmap), w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(argb, (std::vector<uint8_t>{51, 51, 51, 51, 255, 0, 0, 0}));
}

}  // namespace
}  // namespace lv::swf
