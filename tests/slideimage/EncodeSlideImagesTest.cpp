/*
 * Renders slide PDFs to JPEGs with EncodeSlideImages and checks the output by decoding it, by
 * comparing it with a direct SlideRenderer and EncodeJpeg run, and by reading the captured
 * reports. SetUp writes three PDFs of different page shapes into a temp folder and installs a
 * report capture, and TearDown detaches the sink. The tests cover the image size and stretching,
 * how the stored quality is cut to one byte, an unreadable slide that stops the job but keeps the
 * earlier images, a zero frame size, and the session overload that appends to an existing list.
 */
#include "slideimage/EncodeSlideImages.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "platform/render/JpegEncoder.h"
#include "platform/render/SlideRenderer.h"

namespace lv {
namespace {

// The expected pixel colors, compared by test::Near with a tolerance of 40.
constexpr unsigned kRed = 0xFF0000;
constexpr unsigned kWhite = 0xFFFFFF;

// Slide PDFs in a fresh folder: a 4:3 page, a 16:9 page and a portrait page, each
// with a red rectangle over the middle of its right half.
std::vector<std::string> MakeSlides(const std::string& dir) {
    // Given as fractions of the page: the rectangle starts 0.6 across and 0.3 down and is 0.3 wide
    // and 0.4 tall, so it covers 0.6..0.9 by 0.3..0.7.
    const test::PageRect rect{0.6, 0.3, 0.3, 0.4, kRed};
    std::vector<std::string> paths;
    // Page sizes in PDF points: 4:3, 16:9 and a 3:4 portrait.
    const std::pair<double, double> pages[] = {{720, 540}, {960, 540}, {540, 720}};
    for (const auto& page : pages) {
        paths.push_back(dir + "/Slide" + std::to_string(paths.size() + 1) + ".pdf");
        test::WritePdf(paths.back(), page.first, page.second, {rect});
    }
    return paths;
}

class EncodeSlideImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::MakeTempDir("encode");
        slides = MakeSlides(dir);
        reports = test::ReportCapture::Install();
    }
    void TearDown() override { SetReportSink(nullptr); }

    std::string dir;
    std::vector<std::string> slides;
    std::shared_ptr<test::ReportCapture> reports;
};

TEST_F(EncodeSlideImagesTest, EveryImageIsAJpegOfTheFrameSizeWithTheSlideStretched) {
    // The frames include shapes unlike any page and a 16x16 one; each page is stretched to fill
    // the whole frame, so the rectangle keeps its fractional place on every page.
    const std::pair<int, int> frames[] = {{640, 480}, {400, 300}, {300, 500}, {16, 16}, {2048, 64}};
    for (const auto& frame : frames) {
        const int w = frame.first, h = frame.second;
        SlideImageList images;
        ASSERT_TRUE(EncodeSlideImages(slides, 75, w, h, images));
        ASSERT_EQ(images.buffers.size(), slides.size());
        for (size_t i = 0; i < images.buffers.size(); ++i) {
            test::DecodedJpeg jpeg = test::DecodeJpeg(images.buffers[i]);
            ASSERT_TRUE(jpeg.ok);
            EXPECT_EQ(jpeg.width, w);
            EXPECT_EQ(jpeg.height, h);
            EXPECT_TRUE(jpeg.baseline);
            // Frames under 64 pixels on a side are too small for the color probes, so they only
            // get the size checks.
            if (w < 64 || h < 64)
                continue;
            // The rectangle spans 0.6..0.9 across and 0.3..0.7 down on every page shape.
            auto at = [&](double fx, double fy) {
                // Maps a fraction to a pixel: for w = 640, fx = 0.75 gives -1 + 0.75 * 642 =
                // 480.5, which is pixel 480.
                return jpeg.pixel(static_cast<int>(-1 + fx * (w + 2)),
                                  static_cast<int>(-1 + fy * (h + 2)));
            };
            // The centre of the rectangle must be red, and the points to its left, above it, below
            // it and to its right must be white.
            EXPECT_TRUE(test::Near(at(0.75, 0.5), kRed, 40)) << w << "x" << h << " slide " << i;
            EXPECT_TRUE(test::Near(at(0.3, 0.5), kWhite, 40)) << w << "x" << h << " slide " << i;
            EXPECT_TRUE(test::Near(at(0.75, 0.15), kWhite, 40)) << w << "x" << h;
            EXPECT_TRUE(test::Near(at(0.75, 0.85), kWhite, 40)) << w << "x" << h;
            EXPECT_TRUE(test::Near(at(0.95, 0.5), kWhite, 40)) << w << "x" << h;
        }
    }
    EXPECT_TRUE(reports->entries().empty());
}

TEST_F(EncodeSlideImagesTest, OnlyTheLowByteOfTheQualityReachesTheEncoder) {
    auto encode = [&](int32_t quality) {
        SlideImageList images;
        // The result is compared byte for byte with a direct encode, so only the quality value
        // that reaches the encoder can make them differ.
        EXPECT_TRUE(EncodeSlideImages({slides[0]}, quality, 320, 240, images));
        return images.buffers.at(0);
    };
    auto direct = [&](int quality) {
        SlideRenderer renderer(320, 240);
        std::string error;
        EXPECT_TRUE(renderer.Render(slides[0], error)) << error;
        std::vector<unsigned char> jpeg;
        EXPECT_TRUE(EncodeJpeg(renderer.pixels(), quality, jpeg, error)) << error;
        return jpeg;
    };
    struct Case {
        int32_t stored;
        int encoder;
    } cases[] = {{0, 0}, {100, 100}, {75, 75}, {300, 44}, {256, 0}, {356, 100}, {-156, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(encode(c.stored), direct(c.encoder)) << c.stored;
    // These two lines show the cut is not a clamp: 300 and 100 produce different files.
    EXPECT_NE(encode(300), encode(100)) << "300 is not clamped to 100";
    EXPECT_NE(encode(0), encode(100));
}

TEST_F(EncodeSlideImagesTest, AnUnreadableSlideStopsTheJobAndNamesTheSlide) {
    test::WriteFile(dir + "/Text.pdf", "plain text, not a PDF\n");
    struct Case {
        std::vector<std::string> paths;
        size_t kept;
        std::string message;
    };
    std::vector<Case> cases = {
        {{slides[0], dir + "/Text.pdf", slides[2]},
         1,
         "cannot render slide 2 of " + dir + "/Text.pdf: not a readable PDF file"},
        {{slides[0], slides[1], dir + "/Slide9.pdf"},
         2,
         "cannot render slide 3 of " + dir + "/Slide9.pdf: No such file or directory"},
    };
    // Many slides with one bad one in the middle: whichever worker meets it, the slides
    // before it are kept in order and nothing after it.
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back(slides[i % 3]);
    // Index 6 of the twelve is slide 7, so the six images before it are kept.
    many[6] = dir + "/Text.pdf";
    cases.push_back({many, 6, "cannot render slide 7 of " + dir + "/Text.pdf: "});
    for (const Case& c : cases) {
        reports = test::ReportCapture::Install();
        // ReportScope names the deck, and the test checks that the scope is marked failed once the
        // error is reported.
        ReportScope scope(dir + "/deck.pptx");
        SlideImageList images;
        EXPECT_FALSE(EncodeSlideImages(c.paths, 75, 64, 48, images));
        ASSERT_EQ(images.buffers.size(), c.kept) << "the images before the failure stay";
        for (size_t i = 0; i < c.kept; ++i) {
            test::DecodedJpeg jpeg = test::DecodeJpeg(images.buffers[i]);
            EXPECT_TRUE(jpeg.ok && jpeg.width == 64 && jpeg.height == 48) << i;
        }
        ASSERT_EQ(reports->entries().size(), 1u);
        EXPECT_EQ(reports->entries()[0].kind, ReportKind::Error);
        // The error text must begin with the expected message, which gives the one-based slide
        // number and the failing path.
        EXPECT_EQ(reports->entries()[0].text.rfind(c.message, 0), 0u) << reports->entries()[0].text;
        EXPECT_TRUE(scope.failed());
    }
}

TEST_F(EncodeSlideImagesTest, AnImpossibleFrameSizeIsReported) {
    SlideImageList images;
    // A width of 0 fails before any image is made and is reported against slide 1.
    EXPECT_FALSE(EncodeSlideImages(slides, 75, 0, 480, images));
    EXPECT_TRUE(images.buffers.empty());
    EXPECT_NE(reports->texts(ReportKind::Error).find("cannot render slide 1 of "),
              std::string::npos);
}

TEST_F(EncodeSlideImagesTest, TakesTheSessionsSlideFilesAndAppends) {
    ExportSession session;
    session.metafilePaths = slides;
    SlideImageList images;
    // A buffer already in the list stays at index 0, and the three slides are appended after it,
    // so index 3 holds the last new image.
    images.buffers.push_back({1, 2, 3});
    ASSERT_TRUE(EncodeSlideImages(session, 75, 64, 48, images));
    ASSERT_EQ(images.buffers.size(), 1 + slides.size());
    EXPECT_TRUE(test::DecodeJpeg(images.buffers[3]).ok);

    SlideImageList none;
    // An empty session counts as success and adds nothing.
    EXPECT_TRUE(EncodeSlideImages(ExportSession{}, 75, 64, 48, none));
    EXPECT_TRUE(none.buffers.empty());
}

}  // namespace
}  // namespace lv
