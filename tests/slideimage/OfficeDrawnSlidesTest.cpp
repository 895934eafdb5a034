// The office draws the slides at the frame size (through the fake office): the calls,
// the slide files, the JPEGs encoded while the office draws, and the failures.
#include <filesystem>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "office/fake/FakeOffice.h"
#include "slideimage/EncodeSlideImages.h"
#include "slideimage/ExportPresentation.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using office::AutomationError;
using office::ErrorCode;
using office::FakeDeck;
using office::FakeOffice;
using office::FakeSlide;

// Checks the drawing route through FakeOffice. With session.frame set, the export draws each slide
// with SlideRange.Export as a PNG instead of one SaveAs, and EncodeSlideImages turns the pictures
// into JPEGs at the frame size. Coloured gives slide i the colour kColours[i % 4], so each decoded
// JPEG can be checked at sample pixels against its own slide's colour. SetUp sets a 64 x 48 frame
// with 75 as its third value, and Slide gives the picture path expected for slide n. The tests
// cover re-encoding, refused sizes, unreadable pictures, office failures, a folder that cannot be
// made, undrawable frames and an empty deck.
const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};

FakeDeck Coloured(size_t slides) {
    FakeDeck deck;
    for (size_t i = 0; i < slides; ++i)
        deck.slides.push_back(FakeSlide{0.0f, kColours[i % 4]});
    return deck;
}

class OfficeDrawnSlidesTest : public testing::Test {
protected:
    void SetUp() override {
        reports_ = test::ReportCapture::Install();
        folder_ = test::MakeTempDir("drawn") + "/deck_zzz_";
        // Every test uses the drawing route unless it builds its own session.
        session_.frame = {64, 48, 75};
    }
    void TearDown() override { SetReportSink(nullptr); }

    bool Export(const std::string& source) {
        return ExportPresentation(source, true, folder_, session_, office_.Factory());
    }
    // The picture path expected for slide n, numbered from 1 with a .png extension.
    std::string Slide(int n) const { return folder_ + "/Slide" + std::to_string(n) + ".png"; }

    FakeOffice office_;
    std::shared_ptr<test::ReportCapture> reports_;
    std::string folder_;
    ExportSession session_;
};

TEST_F(OfficeDrawnSlidesTest, EverySlideIsDrawnAtTheFramePlusTheOverlapAndEncoded) {
    office_.AddDeck("/d/a.ppt", Coloured(4));
    ASSERT_TRUE(Export("/d/a.ppt"));
    EXPECT_EQ(session_.metafilePaths,
              (std::vector<std::string>{Slide(1), Slide(2), Slide(3), Slide(4)}));
    std::vector<std::string> drawn;
    for (const std::string& call : office_.Calls()) {
        if (call.rfind("SlideRange.Export", 0) == 0)
            drawn.push_back(call);
    }
    // Each picture is drawn at 66 x 50, two pixels wider and taller than the 64 x 48 frame, in
    // slide order.
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "SlideRange.Export(" + Slide(1) + ",PNG,66,50)",
                         "SlideRange.Export(" + Slide(2) + ",PNG,66,50)",
                         "SlideRange.Export(" + Slide(3) + ",PNG,66,50)",
                         "SlideRange.Export(" + Slide(4) + ",PNG,66,50)",
                     }));
    // The drawing route never calls SaveAs.
    EXPECT_EQ(office_.CountCalls("Presentation.SaveAs"), 0);
    EXPECT_EQ(office_.Calls().back(), "Application.Quit");
    EXPECT_EQ(office_.Running(), 0);
    // Timings are still read, one delay per slide.
    EXPECT_EQ(session_.timings.delays.size(), 4u);

    SlideImageList images;
    ASSERT_TRUE(EncodeSlideImages(session_, 75, 64, 48, images));
    ASSERT_EQ(images.buffers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        test::DecodedJpeg jpeg = test::DecodeJpeg(images.buffers[i]);
        ASSERT_TRUE(jpeg.ok);
        EXPECT_EQ(jpeg.width, 64);
        EXPECT_EQ(jpeg.height, 48);
        EXPECT_TRUE(jpeg.baseline);
        // Two corners and the centre must each be within 6 of the slide's colour, so a slide drawn
        // in the wrong order or cropped off centre fails.
        for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {32, 24}})
            EXPECT_TRUE(test::Near(jpeg.pixel(x, y), kColours[i], 6)) << "slide " << i + 1;
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(OfficeDrawnSlidesTest, AnotherQualityOrFrameAtCollectionIsEncodedAgainOrRefused) {
    office_.AddDeck("/d/a.ppt", Coloured(2));
    ASSERT_TRUE(Export("/d/a.ppt"));
    SlideImageList atTen, atNinety;
    ASSERT_TRUE(EncodeSlideImages(session_, 10, 64, 48, atTen));
    ASSERT_TRUE(EncodeSlideImages(session_, 90 + 256, 64, 48, atNinety));  // low byte: 90
    ASSERT_EQ(atTen.buffers.size(), 2u);
    ASSERT_EQ(atNinety.buffers.size(), 2u);
    // Encoding again at another quality must give different bytes, not reuse the JPEGs made while
    // drawing.
    EXPECT_NE(atTen.buffers[0], atNinety.buffers[0]);

    SlideImageList smaller;
    // A 32 x 24 frame would need 34 x 26 pictures, so the 66 x 50 ones are refused, naming slide
    // 1, and no buffer is kept.
    EXPECT_FALSE(EncodeSlideImages(session_, 75, 32, 24, smaller));
    EXPECT_EQ(
        reports_->texts(ReportKind::Error),
        "cannot render slide 1 of " + Slide(1) + ": the picture is 66 x 50 pixels, not 34 x 26\n");
    EXPECT_TRUE(smaller.buffers.empty());
}

TEST_F(OfficeDrawnSlidesTest, APictureThatCannotBeReadFailsTheJobNamingTheSlide) {
    FakeDeck deck = Coloured(4);
    // Index 1 is the second slide.
    deck.slides[1].unreadablePicture = true;
    office_.AddDeck("/d/a.ppt", deck);
    ASSERT_TRUE(Export("/d/a.ppt"));
    SlideImageList images;
    EXPECT_FALSE(EncodeSlideImages(session_, 75, 64, 48, images));
    EXPECT_EQ(
        reports_->texts(ReportKind::Error)
            .rfind("cannot render slide 2 of " + Slide(2) + ": not a readable PNG picture (", 0),
        0u)
        << reports_->texts(ReportKind::Error);
    // Encoding stops at the unreadable picture, so only slide 1's JPEG was made.
    EXPECT_EQ(images.buffers.size(), 1u);  // the slide before it
}

TEST_F(OfficeDrawnSlidesTest, AnOfficeFailureWhileDrawingEndsTheOfficeAndStopsTheEncoding) {
    for (ErrorCode code :
         {ErrorCode::OfficeCrashed, ErrorCode::OfficeNotResponding, ErrorCode::AccessDenied}) {
        // A fresh office per code, so a FailOn from one code cannot carry into the next.
        FakeOffice office;
        office.AddDeck("/d/a.ppt", Coloured(3));
        office.FailOn("SlideRange.Export", AutomationError(code, "failure in /d/a.ppt"));
        ExportSession session;
        session.frame = {64, 48, 75};
        try {
            ExportPresentation("/d/a.ppt", false, folder_, session, office.Factory());
            ADD_FAILURE() << "no exception";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), code);
        }
        EXPECT_EQ(office.Running(), 0);
        // The office is quit after the failure, and the error is thrown without a report.
        EXPECT_EQ(office.Calls().back(), "Application.Quit");
    }
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(OfficeDrawnSlidesTest, AFolderThatCannotBeMadeIsAnOfficeError) {
    office_.AddDeck("/d/a.ppt", Coloured(1));
    // The folder's parent is a regular file, which holds for root too.
    std::string file = test::MakeTempDir("drawn") + "/file";
    test::WriteFile(file, "x");
    // The folder's parent is a regular file, so the folder cannot be created.
    folder_ = file + "/deck_zzz_";
    try {
        Export("/d/a.ppt");
        ADD_FAILURE() << "no exception";
    } catch (const AutomationError& e) {
        // The failure is thrown as AccessDenied, with a message that names the folder first.
        EXPECT_EQ(e.code(), ErrorCode::AccessDenied);
        EXPECT_EQ(std::string(e.what()).rfind("cannot create the folder " + folder_ + ": ", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(OfficeDrawnSlidesTest, FramesTheOfficeCannotDrawTakeTheSlideFiles) {
    // Widths of 0, -5 and 40000 cannot be drawn, so the export falls back to one SaveAs with slide
    // files.
    for (int width : {0, -5, 40000}) {
        FakeOffice office;
        office.AddDeck("/d/a.ppt", Coloured(2));
        ExportSession session;
        session.frame = {width, 48, 75};
        ASSERT_TRUE(ExportPresentation("/d/a.ppt", false, folder_, session, office.Factory()));
        EXPECT_EQ(office.CountCalls("SlideRange.Export"), 0);
        EXPECT_EQ(office.CountCalls("Presentation.SaveAs"), 1);
        EXPECT_EQ(session.metafilePaths.size(), 2u);
        // folder_ is shared by all three widths, so it is removed before the next one.
        fs::remove_all(folder_);
    }
}

TEST_F(OfficeDrawnSlidesTest, AnEmptyDeckIsReportedAsEmpty) {
    office_.AddDeck("/d/empty.ppt", Coloured(0));
    // An empty deck gives the same report on the drawing route as on the PDF route.
    EXPECT_FALSE(Export("/d/empty.ppt"));
    EXPECT_EQ(reports_->texts(ReportKind::Error), "PPT file: /d/empty.ppt was empty!\n");
    EXPECT_EQ(office_.Running(), 0);
}

}  // namespace
}  // namespace lv
