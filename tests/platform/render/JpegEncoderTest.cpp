/*
 * Tests `EncodeJpeg` on frames in cairo's pixel layout. Each output is decoded again with
 * `test::DecodeJpeg`, then checked for frame size, baseline coding, three components and colours
 * kept in their channels. The tests also check that quality values are clamped to 0..100, and that
 * an empty frame fails with a reason and an emptied buffer.
 */
#include "platform/render/JpegEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "RenderTestSupport.h"

namespace lv {
namespace {

// A frame in cairo's layout: left half red, right half blue, with a grey gradient band
// so that quality makes a difference.
struct TestFrame {
    int width, height, stride;
    std::vector<unsigned char> bytes;

    // The stride adds 8 bytes of padding per row, so the encoder must step rows by `stride` rather
    // than width × 4. Pixels are copied in host byte order, with the alpha byte left at 0.
    TestFrame(int w, int h) : width(w), height(h), stride(w * 4 + 8), bytes(stride * h) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint32_t rgb = x < w / 2 ? 0xFF0000 : 0x0000FF;
                // The bottom quarter is a grey ramp, for example `g` = 160 × 255 / 320 = 127 at
                // the middle of a 320-wide frame.
                if (y > h * 3 / 4) {
                    uint32_t g = (x * 255 / w) & 0xFF;
                    rgb = (g << 16) | (g << 8) | g;
                }
                std::memcpy(&bytes[y * stride + x * 4], &rgb, 4);
            }
        }
    }
    FramePixels pixels() const { return {bytes.data(), width, height, stride}; }
};

TEST(JpegEncoder, WritesABaselineJpegOfTheFrameSize) {
    // Includes sizes that are not multiples of 8 (17 wide), a very wide strip and a single pixel.
    for (auto size : {std::pair<int, int>{640, 480}, {17, 16}, {2048, 16}, {1, 1}}) {
        TestFrame frame(size.first, size.second);
        std::vector<unsigned char> jpeg;
        std::string error;
        ASSERT_TRUE(EncodeJpeg(frame.pixels(), 75, jpeg, error)) << error;
        test::DecodedJpeg decoded = test::DecodeJpeg(jpeg);
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, size.first);
        EXPECT_EQ(decoded.height, size.second);
        EXPECT_EQ(decoded.components, 3);
        EXPECT_TRUE(decoded.baseline);
    }
}

TEST(JpegEncoder, KeepsTheColoursInTheirChannels) {
    TestFrame frame(64, 64);
    std::vector<unsigned char> jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(frame.pixels(), 95, jpeg, error)) << error;
    test::DecodedJpeg decoded = test::DecodeJpeg(jpeg);
    ASSERT_TRUE(decoded.ok);
    // Both sample points are 24 pixels from the red/blue edge at x = 32 and in the rows above the
    // grey band (y > 48). Each channel may differ by up to 12.
    EXPECT_TRUE(test::Near(decoded.pixel(8, 8), 0xFF0000, 12)) << std::hex << decoded.pixel(8, 8);
    EXPECT_TRUE(test::Near(decoded.pixel(56, 8), 0x0000FF, 12)) << std::hex << decoded.pixel(56, 8);
}

TEST(JpegEncoder, QualityScaleRunsFromZeroToHundred) {
    TestFrame frame(320, 240);
    auto encode = [&](int quality) {
        std::vector<unsigned char> jpeg;
        std::string error;
        EXPECT_TRUE(EncodeJpeg(frame.pixels(), quality, jpeg, error)) << error;
        EXPECT_TRUE(test::DecodeJpeg(jpeg).baseline) << quality;
        return jpeg;
    };
    // Quality values outside 0..100 must give the same bytes as the nearest end: 255 as 100, and
    // −5 as 0, which in turn matches 1.
    std::vector<unsigned char> q0 = encode(0), q1 = encode(1), q50 = encode(50), q100 = encode(100);
    EXPECT_EQ(q0, q1) << "libjpeg counts 0 as 1";
    EXPECT_LT(q0.size(), q50.size());
    EXPECT_LT(q50.size(), q100.size());
    EXPECT_EQ(encode(255), q100);
    EXPECT_EQ(encode(-5), q0);
}

TEST(JpegEncoder, NoPixelsIsAnError) {
    // The buffer is filled beforehand so the test can see that a failure clears it.
    std::vector<unsigned char> jpeg{1, 2, 3};
    std::string error;
    EXPECT_FALSE(EncodeJpeg(FramePixels{}, 75, jpeg, error));
    EXPECT_TRUE(jpeg.empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace lv
