// The slide-image front end on real decks: LibreOffice exports the slides, every slide
// becomes a JPEG of exactly the frame size, and auto-advance times come through.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "TestEnvironment.h"
#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"

namespace lv {
namespace {

struct DeckCase {
    std::string file;
    size_t slides;
    std::vector<int32_t> delays;  // expected autoplay delays, or empty to skip the check
};

// Exports `deck`, encodes its slides at `width` x `height`, and checks count and sizes.
// With `officeDraws` the office draws the slides at the frame size (the converter's
// route), without it they go through single-page PDFs.
void ExportAndEncode(const std::string& deck, const DeckCase& c, int width, int height,
                     bool officeDraws) {
    SCOPED_TRACE(deck + (officeDraws ? " drawn by the office" : " through PDF"));
    std::string folder = test::MakeTempDir("deck") + "/deck_zzz_";
    ExportSession session;
    if (officeDraws)
        session.frame = {width, height, 75};
    ASSERT_TRUE(ExportPresentation(deck, true, folder, session));
    ASSERT_EQ(session.metafilePaths.size(), c.slides);
    if (!c.delays.empty()) {
        EXPECT_EQ(session.timings.delays, c.delays);
    }

    SlideImageList images;
    ASSERT_TRUE(EncodeSlideImages(session, 75, width, height, images));
    ASSERT_EQ(images.buffers.size(), c.slides);
    for (size_t i = 0; i < images.buffers.size(); ++i) {
        test::DecodedJpeg jpeg = test::DecodeJpeg(images.buffers[i]);
        ASSERT_TRUE(jpeg.ok) << "slide " << i + 1;
        EXPECT_EQ(jpeg.width, width) << "slide " << i + 1;
        EXPECT_EQ(jpeg.height, height) << "slide " << i + 1;
        EXPECT_TRUE(jpeg.baseline) << "slide " << i + 1;
    }
}

TEST(EncodeSlideImagesOffice, FixtureDecks) {
    const std::string decks = test::SourceDir() + "/tests/fixtures/decks/";
    // Slide 3 advances after 2 s and slide 4 after 3.5 s; LibreOffice reads the OOXML
    // advance times in whole seconds. Slide 5 is hidden and still exported.
    const std::vector<int32_t> exact{1, 1, 2000, 3500, 1, 1};
    const std::vector<int32_t> whole{1, 1, 2000, 3000, 1, 1};
    const DeckCase cases[] = {
        {"fixture.ppt", 6, exact},  {"fixture.pps", 6, exact},
        {"fixture.pptx", 6, whole}, {"fixture.ppsx", 6, whole},
        {"fixture.odp", 6, exact},  {"twelve.pptx", 12, std::vector<int32_t>(12, 1)},
    };
    for (bool officeDraws : {true, false}) {
        for (const DeckCase& c : cases)
            ExportAndEncode(decks + c.file, c, 640, 480, officeDraws);
        // A frame of another shape than the slides, and a tiny one.
        ExportAndEncode(decks + "fixture.pptx", cases[2], 300, 500, officeDraws);
        ExportAndEncode(decks + "twelve.pptx", cases[5], 16, 16, officeDraws);
    }
}

TEST(EncodeSlideImagesOffice, SampleDecks) {
    const std::string samples = test::SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no shared sample decks";
    const DeckCase cases[] = {
        {"poi-bullets.ppt", 2, {}},
        {"unstructured-eng_spa_mult.ppt", 6, {}},
        {"oletools-embedded-simple-2007.pps", 1, {}},
        {"poi-testPPT.ppsx", 3, {}},
        {"poi-2411-Performance_Up.pptx", 48, {}},  // two hidden slides among them
        {"aspose-SimpleAnimations.pptx", 4, {}},
    };
    // The shared folder holds a fixed set of decks: one missing is a fault of the set,
    // said as such, never a pass that checked nothing.
    std::vector<std::string> missing;
    for (const DeckCase& c : cases) {
        if (std::filesystem::exists(samples + "/" + c.file)) {
            // The converter's route: the PDF export of some decks takes minutes on a
            // busy machine (see bench/README.md).
            ExportAndEncode(samples + "/" + c.file, c, 640, 480, true);
        } else {
            missing.push_back(c.file);
        }
    }
    if (missing.size() == std::size(cases))
        GTEST_SKIP() << "none of the sample decks is in " << samples;
    for (const std::string& file : missing)
        ADD_FAILURE() << "sample deck missing: " << samples << "/" << file;
}

}  // namespace
}  // namespace lv
