/*
 * Checks SlidePicture, which is built with a frame size, loads a PNG with Read(path, error) and
 * hands the frame out through pixels(). Each test writes its own PNG, one pixel larger than the
 * frame on every side. The tests check that the frame is the picture's inside, that translucent
 * pixels come out laid onto white, and that each read starts from a white frame. They also check
 * that failures give an error beginning with their cause, and that impossible frame sizes leave no
 * pixel buffer.
 */
#include "platform/render/SlidePicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "RenderTestSupport.h"
#include "TestEnvironment.h"

namespace lv {
namespace {

unsigned PixelAt(const FramePixels& frame, int x, int y) {
    uint32_t value;
    // The row offset is computed in size_t so y * stride stays out of int arithmetic; masking
    // keeps the low 24 bits, the colour without its top byte, which is the form every expectation
    // here uses.
    std::memcpy(&value, frame.data + static_cast<size_t>(y) * frame.stride + x * 4, 4);
    return value & 0xFFFFFF;
}

// A picture whose every pixel has its own colour, from its place, with a red border
// one pixel wide that the frame must not show.
uint32_t Patterned(int x, int y, int pictureWidth, int pictureHeight) {
    if (x == 0 || y == 0 || x == pictureWidth - 1 || y == pictureHeight - 1)
        return 0xFFFF0000;
    // Each channel comes from the place: at (3, 2) red is 21, green 10 and blue 5, giving
    // 0xFF150A05, so a frame shifted by one pixel in either direction fails the comparison.
    return 0xFF000000 | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF);
}

TEST(SlidePicture, FrameIsThePictureWithoutItsBorder) {
    // The sizes include a single pixel and a 2048 x 3 strip, the thinnest frames the border crop
    // meets.
    const struct {
        int width, height;
    } sizes[] = {{640, 480}, {300, 500}, {16, 16}, {1, 1}, {2048, 3}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The PNG is two pixels wider and taller than the frame: one border pixel on each side
        // that Read must drop.
        const int pw = size.width + 2, ph = size.height + 2;
        std::string path = test::MakeTempDir() + "/Slide1.png";
        test::WritePng(path, pw, ph, [&](int x, int y) { return Patterned(x, y, pw, ph); });
        SlidePicture picture(size.width, size.height);
        std::string error;
        ASSERT_TRUE(picture.Read(path, error)) << error;
        FramePixels frame = picture.pixels();
        ASSERT_EQ(frame.width, size.width);
        ASSERT_EQ(frame.height, size.height);
        int wrong = 0;
        // Frame pixel (x, y) must be picture pixel (x + 1, y + 1); mismatches are counted rather
        // than asserted, so a bad crop reports one number instead of thousands of failures.
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                wrong += PixelAt(frame, x, y) != (Patterned(x + 1, y + 1, pw, ph) & 0xFFFFFF);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SlidePicture, TranslucentPixelsAreLaidOntoWhite) {
    // Expected colours come from laying the pixel over white with alpha a out of 255: each channel
    // is (c * a + 255 * (255 - a)) / 255 rounded; for 0x40FF0000 red stays 255, and green and blue
    // are 255 * 191 / 255 = 191 = 0xBF.
    const struct {
        uint32_t argb;
        unsigned frame;
    } cases[] = {
        {0x00000000, 0xFFFFFF},  // fully transparent black: white
        {0x80000000, 0x7F7F7F},  // half-covered black: 255 * 127 / 255 rounded
        {0xFF123456, 0x123456},  // opaque: unchanged
        {0x40FF0000, 0xFFBFBF},  // a quarter of red
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argb);
        std::string path = test::MakeTempDir() + "/Slide1.png";
        // A uniform 6 x 6 picture for a 4 x 4 frame, so the centre pixel (2, 2) holds the blended
        // colour whatever the border crop does.
        test::WritePng(path, 6, 6, [&](int, int) { return c.argb; });
        SlidePicture picture(4, 4);
        std::string error;
        ASSERT_TRUE(picture.Read(path, error)) << error;
        EXPECT_EQ(PixelAt(picture.pixels(), 2, 2), c.frame);
    }
}

TEST(SlidePicture, OnePictureAfterAnotherLeavesNothingOfTheFirst) {
    std::string dir = test::MakeTempDir();
    test::WritePng(dir + "/a.png", 10, 10, [](int, int) { return 0xFF0000FFu; });
    test::WritePng(dir + "/b.png", 10, 10, [](int, int) { return 0x00000000u; });
    SlidePicture picture(8, 8);
    std::string error;
    ASSERT_TRUE(picture.Read(dir + "/a.png", error)) << error;
    // The second picture is wholly transparent, so its frame must be plain white; blue here would
    // mean the first read was left under it.
    ASSERT_TRUE(picture.Read(dir + "/b.png", error)) << error;
    EXPECT_EQ(PixelAt(picture.pixels(), 4, 4), 0xFFFFFFu);
}

TEST(SlidePicture, BadPicturesAreRefusedWithTheirCause) {
    std::string dir = test::MakeTempDir();
    test::WritePng(dir + "/plain.png", 640, 480, [](int, int) { return 0xFFFFFFFFu; });
    test::WritePng(dir + "/good.png", 642, 482, [](int, int) { return 0xFF336699u; });
    std::string whole = test::ReadFile(dir + "/good.png");
    // Half of a valid file gets past the header and is reported as damaged, while its first 20
    // bytes alone are reported as unreadable, like text and an empty file.
    test::WriteFile(dir + "/cut.png", whole.substr(0, whole.size() / 2));
    test::WriteFile(dir + "/head.png", whole.substr(0, 20));
    test::WriteFile(dir + "/text.png", "This is not a picture.\n");
    test::WriteFile(dir + "/empty.png", "");
    std::filesystem::create_directory(dir + "/folder.png");
    const struct {
        const char* file;
        const char* cause;
    } cases[] = {
        {"missing.png", "No such file or directory"},
        {"folder.png", "it is a folder, not a file"},
        {"text.png", "not a readable PNG picture ("},
        {"empty.png", "not a readable PNG picture ("},
        {"head.png", "not a readable PNG picture ("},
        {"cut.png", "the PNG picture is damaged ("},
        // Drawn without the overlap: refused, never stretched again.
        {"plain.png", "the picture is 640 x 480 pixels, not 642 x 482"},
    };
    // One object serves every case, and the good read at the end shows that the failures before it
    // leave the object usable.
    SlidePicture picture(640, 480);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(picture.Read(dir + "/" + c.file, error));
        // rfind(cause, 0) == 0 tests that the error starts with the cause; any detail may follow
        // it.
        EXPECT_EQ(error.rfind(c.cause, 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(picture.Read(dir + "/good.png", error)) << error;
}

TEST(SlidePicture, ImpossibleFramesAreRefused) {
    std::string path = test::MakeTempDir() + "/Slide1.png";
    test::WritePng(path, 3, 3, [](int, int) { return 0xFFFFFFFFu; });
    // A zero, a negative and a one-past-kMaxSide width are each refused, and pixels() must then
    // give a null data pointer.
    for (int side : {0, -1, SlidePicture::kMaxSide + 1}) {
        SlidePicture picture(side, 1);
        std::string error;
        EXPECT_FALSE(picture.Read(path, error));
        EXPECT_NE(error.find("is not possible"), std::string::npos) << error;
        EXPECT_EQ(picture.pixels().data, nullptr);
    }
}

}  // namespace
}  // namespace lv
