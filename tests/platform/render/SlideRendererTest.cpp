/*
 * Checks SlideRenderer, which is built with a frame size in pixels, renders a one-page PDF with
 * Render(path, error) and exposes the frame through pixels(). Pages come from WritePdf with a
 * transparent background. The page must be stretched to the frame without keeping its aspect ratio
 * and must overlap the frame by one pixel on each side. It must be laid on a white frame cleared
 * before every render, and failures must name their cause without the file's path.
 */
#include "platform/render/SlideRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "RenderTestSupport.h"
#include "TestEnvironment.h"

namespace lv {
namespace {

// Reads the 32-bit pixel at column x of row y and keeps its low 24 bits, the form of the colour
// constants below.
unsigned PixelAt(const FramePixels& frame, int x, int y) {
    uint32_t value;
    std::memcpy(&value, frame.data + static_cast<size_t>(y) * frame.stride + x * 4, 4);
    return value & 0xFFFFFF;
}

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kBlue = 0x0000FF;

// Where a page fraction lands in a frame of `size` pixels: the page covers
// (-1 .. size + 1).
double FrameCoordinate(double fraction, int size) {
    // For 640 pixels, fraction 0.25 lands at -1 + 0.25 * 642 = 159.5, and the page's edges 0 and 1
    // land at -1 and 641, a pixel beyond each side of the frame.
    return -1 + fraction * (size + 2);
}

struct StretchCase {
    double pageWidth, pageHeight;  // points
    int width, height;             // pixels
};

// Lets gtest print a case readably in failure messages instead of as raw bytes.
void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << "page " << c.pageWidth << "x" << c.pageHeight << " pt onto " << c.width << "x"
        << c.height << " px";
}

class SlideRendererStretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(SlideRendererStretch, RectangleLandsWhereTheStretchedPagePutsIt) {
    const StretchCase c = GetParam();
    const test::PageRect rect{0.25, 0.5, 0.3, 0.25, kRed};
    std::string pdf = test::MakeTempDir() + "/Slide1.pdf";
    test::WritePdf(pdf, c.pageWidth, c.pageHeight, {rect});

    SlideRenderer renderer(c.width, c.height);
    std::string error;
    ASSERT_TRUE(renderer.Render(pdf, error)) << error;
    FramePixels frame = renderer.pixels();
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);

    // For 720 x 540 onto 640 x 480 the rectangle spans x 159.5 to 352.1 and y 240 to 360.5; pixels
    // it cuts through are blended and left unchecked.
    double x0 = FrameCoordinate(rect.x, c.width),
           x1 = FrameCoordinate(rect.x + rect.width, c.width);
    double y0 = FrameCoordinate(rect.y, c.height);
    double y1 = FrameCoordinate(rect.y + rect.height, c.height);
    int inside = 0, outside = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // Pixels wholly inside or wholly outside the rectangle have exact colours;
            // the small margin absorbs the rounding of coordinates in the PDF.
            const double m = 0.05;
            // A pixel covers [x, x + 1]; it counts as inside only when that span lies within the
            // rectangle shrunk by m, and as outside only when it lies wholly beyond an edge grown
            // by m.
            bool in = x >= x0 + m && x + 1 <= x1 - m && y >= y0 + m && y + 1 <= y1 - m;
            bool out = x + 1 <= x0 - m || x >= x1 + m || y + 1 <= y0 - m || y >= y1 + m;
            if (in) {
                ++inside;
                ASSERT_EQ(PixelAt(frame, x, y), kRed) << "at " << x << "," << y;
            } else if (out) {
                ++outside;
                ASSERT_EQ(PixelAt(frame, x, y), kWhite) << "at " << x << "," << y;
            }
        }
    }
    // Both counts must be non-zero so that no size, such as the 16-pixel-high frame, passes with
    // nothing checked.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

// Page and frame ratios differ between cases so the stretch is tested on each axis separately,
// down to odd and very thin frames.
INSTANTIATE_TEST_SUITE_P(AspectRatios, SlideRendererStretch,
                         ::testing::Values(StretchCase{720, 540, 640, 480},    // same ratio
                                           StretchCase{960, 540, 640, 480},    // 16:9 onto 4:3
                                           StretchCase{540, 720, 400, 200},    // portrait
                                           StretchCase{720, 540, 97, 301},     // odd sizes
                                           StretchCase{792, 612, 2048, 16}));  // extreme

TEST(SlideRenderer, PageOverlapsTheFrameByOnePixelOnEverySide) {
    std::string pdf = test::MakeTempDir() + "/Slide1.pdf";
    // A rectangle over the whole page must fill every frame pixel, edges included; without the
    // one-pixel overlap the border pixels would be partly covered and blend with white.
    test::WritePdf(pdf, 720, 540, {{0, 0, 1, 1, kBlue}});
    SlideRenderer renderer(64, 48);
    std::string error;
    ASSERT_TRUE(renderer.Render(pdf, error)) << error;
    FramePixels frame = renderer.pixels();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(PixelAt(frame, x, y), kBlue) << x << "," << y;
}

TEST(SlideRenderer, EachPageStartsOnAFreshWhiteFrame) {
    std::string dir = test::MakeTempDir();
    test::WritePdf(dir + "/Slide1.pdf", 720, 540, {{0, 0, 1, 1, kBlue}});
    // The second page is empty and transparent, so any blue left from the first render would show
    // through.
    test::WritePdf(dir + "/Slide2.pdf", 720, 540, {});
    SlideRenderer renderer(32, 24);
    std::string error;
    ASSERT_TRUE(renderer.Render(dir + "/Slide1.pdf", error)) << error;
    ASSERT_TRUE(renderer.Render(dir + "/Slide2.pdf", error)) << error;
    FramePixels frame = renderer.pixels();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(PixelAt(frame, x, y), kWhite) << x << "," << y;
}

TEST(SlideRenderer, UnreadableFilesGiveTheirCause) {
    std::string dir = test::MakeTempDir();
    test::WriteFile(dir + "/text.pdf", "This is not a PDF file at all.\n");
    test::WriteFile(dir + "/empty.pdf", "");
    test::WritePdf(dir + "/whole.pdf", 720, 540, {{0.1, 0.1, 0.5, 0.5, kRed}});
    std::string whole = test::ReadFile(dir + "/whole.pdf");
    // The first 20 bytes of a valid PDF are too short to be read as one.
    test::WriteFile(dir + "/cut.pdf", whole.substr(0, 20));
    // An empty name makes the path the directory itself with a trailing slash, which must be
    // refused as a folder.
    struct Case {
        std::string file;
        std::string cause;
    } cases[] = {
        {"missing.pdf", "No such file or directory"}, {"text.pdf", "not a readable PDF file"},
        {"empty.pdf", "not a readable PDF file"},     {"cut.pdf", "not a readable PDF file"},
        {"", "it is a folder, not a file"},
    };
    SlideRenderer renderer(64, 48);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(renderer.Render(dir + "/" + c.file, error)) << c.file;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.file << ": " << error;
        // The message carries only the cause, so the temporary directory must not appear in it.
        EXPECT_EQ(error.find(dir), std::string::npos) << "the cause names no path: " << error;
    }
    if (::geteuid() != 0) {  // root reads every file
        test::WritePdf(dir + "/locked.pdf", 720, 540, {});
        ::chmod((dir + "/locked.pdf").c_str(), 0);
        // With mode 0 the owner cannot read the file, so the system's permission error is
        // expected.
        std::string error;
        EXPECT_FALSE(renderer.Render(dir + "/locked.pdf", error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    }
}

TEST(SlideRenderer, ImpossibleFrameSizesAreReported) {
    std::string pdf = test::MakeTempDir() + "/Slide1.pdf";
    test::WritePdf(pdf, 720, 540, {});
    // Zero and negative sides and a 40000-pixel width are refused, and no pixel buffer may remain
    // afterwards.
    for (auto size : {std::pair<int, int>{0, 480}, {640, -1}, {40000, 10}}) {
        SlideRenderer renderer(size.first, size.second);
        std::string error;
        EXPECT_FALSE(renderer.Render(pdf, error));
        EXPECT_NE(error.find("is not possible"), std::string::npos) << error;
        EXPECT_EQ(renderer.pixels().data, nullptr);
    }
}

}  // namespace
}  // namespace lv
