// ExportPresentation through the fake office: order of the slide files, timings,
// messages, and that the office is always ended.
#include "slideimage/ExportPresentation.h"

#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "ReportCapture.h"
#include "TestEnvironment.h"
#include "office/fake/FakeOffice.h"

namespace lv {
namespace {

namespace fs = std::filesystem;
using office::AutomationError;
using office::ErrorCode;
using office::FakeDeck;
using office::FakeOffice;
using office::FakeSlide;

// Drives ExportPresentation through FakeOffice, which serves decks registered with AddDeck and
// records each automation call as a string. FailOn makes a chosen member throw a given
// AutomationError. DeckOf builds a fake deck with one slide per advance time, every slide with the
// same colour value. The fixture gives each test a fresh office, report capture, folder path and
// session, and Export runs the export with the fixture's factory. The free tests at the end call
// SlideFileNumber, SortBySlideNumber and ListSlideFiles directly, which turn exported file names
// into slide-ordered paths.
FakeDeck DeckOf(std::vector<float> advanceTimes) {
    FakeDeck deck;
    for (float t : advanceTimes)
        deck.slides.push_back(FakeSlide{t, 0xFFFFFF});
    return deck;
}

class ExportPresentationTest : public testing::Test {
protected:
    void SetUp() override {
        reports_ = test::ReportCapture::Install();
        // Each test gets its own folder path under a fresh temp directory.
        folder_ = test::MakeTempDir("export") + "/deck_zzz_";
    }
    void TearDown() override { SetReportSink(nullptr); }

    bool Export(const std::string& source, bool readTimings) {
        return ExportPresentation(source, readTimings, folder_, session_, office_.Factory());
    }

    // Running counts offices started and not yet quit, so 0 after an export means the office was
    // ended.
    FakeOffice office_;
    std::shared_ptr<test::ReportCapture> reports_;
    std::string folder_;
    ExportSession session_;
};

TEST_F(ExportPresentationTest, SlideFilesComeInSlideOrderNotNameOrder) {
    // Twelve slides, so that by name Slide10 to Slide12 would sort before Slide2; the paths must
    // come back in numeric order.
    office_.AddDeck("/decks/twelve.ppt", DeckOf(std::vector<float>(12, 0.0f)));
    ASSERT_TRUE(Export("/decks/twelve.ppt", false));
    ASSERT_EQ(session_.metafilePaths.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(session_.metafilePaths[i], folder_ + "/Slide" + std::to_string(i + 1) + ".pdf");
    }
    EXPECT_EQ(reports_->entries().size(), 0u);
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(ExportPresentationTest, CallsTheOfficeInTheDocumentedOrderAndOpensReadOnlyWithoutWindow) {
    office_.AddDeck("/d/a.ppt", DeckOf({0.0f, 3.0f}));
    ASSERT_TRUE(Export("/d/a.ppt", true));
    // Open is called with readOnly -1 and untitled and withWindow both 0. Each slide's advance
    // time is read through a 1-based Range before the single SaveAs into the folder, and Quit
    // comes last.
    std::vector<std::string> expected = {
        "CreateApplication",
        "Application.Presentations",
        "Presentations.Open(/d/a.ppt,-1,0,0)",
        "Presentation.Slides",
        "Slides.Count",
        "Slides.Range(1)",
        "SlideRange.SlideShowTransition",
        "SlideShowTransition.AdvanceTime",
        "Slides.Range(2)",
        "SlideRange.SlideShowTransition",
        "SlideShowTransition.AdvanceTime",
        "Presentation.SaveAs(" + folder_ + ",23,0)",
        "Application.Quit",
    };
    EXPECT_EQ(office_.Calls(), expected);
}

TEST_F(ExportPresentationTest, AdvanceTimesBecomeMillisecondsAndZeroBecomesOne) {
    // Seconds times 1000, cut to whole ms, with 0 raised to 1. So 2.5 gives 2500, 0 gives 1, 10
    // gives 10000, 0.0004 gives 0 and then 1, 1.0009 gives 1000.9 cut to 1000, and 0.001 gives 1.
    office_.AddDeck("/d/timed.pptx", DeckOf({2.5f, 0.0f, 10.0f, 0.0004f, 1.0009f, 0.001f}));
    ASSERT_TRUE(Export("/d/timed.pptx", true));
    EXPECT_EQ(session_.timings.delays, (std::vector<int32_t>{2500, 1, 10000, 1, 1000, 1}));
    EXPECT_EQ(session_.metafilePaths.size(), 6u);
}

TEST_F(ExportPresentationTest, WithoutAutoplayNoTimingsAreReadAtAll) {
    office_.AddDeck("/d/timed.pptx", DeckOf({2.5f, 5.0f}));
    ASSERT_TRUE(Export("/d/timed.pptx", false));
    EXPECT_TRUE(session_.timings.delays.empty());
    // Without timings, not one Range, SlideRange or transition call is made.
    EXPECT_EQ(office_.CountCalls("SlideShowTransition."), 0);
    EXPECT_EQ(office_.CountCalls("SlideRange."), 0);
    EXPECT_EQ(office_.CountCalls("Slides.Range"), 0);
}

TEST_F(ExportPresentationTest, ADeckWithoutSlideFilesIsReportedAsEmpty) {
    office_.AddDeck("/d/empty.ppt", DeckOf({}));
    // A deck with no slide files returns false and reports this exact line.
    EXPECT_FALSE(Export("/d/empty.ppt", true));
    EXPECT_EQ(reports_->texts(ReportKind::Error), "PPT file: /d/empty.ppt was empty!\n");
    EXPECT_TRUE(session_.metafilePaths.empty());
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(ExportPresentationTest, AnOfficeThatCannotStartIsReportedWithHowToInstallIt) {
    // The factory itself throws, so no office is ever counted as started.
    office_.FailOn("CreateApplication",
                   AutomationError(ErrorCode::OfficeNotStarted,
                                   "LibreOffice could not be started: no such program"));
    // A start failure is reported and returns false instead of propagating.
    EXPECT_FALSE(Export("/d/a.ppt", false));
    std::string text = reports_->texts(ReportKind::Error);
    EXPECT_NE(text.find("LibreOffice could not be started: no such program"), std::string::npos);
    EXPECT_NE(text.find("apt-get install libreoffice-impress"), std::string::npos);
    // The report also carries an error code in this form.
    EXPECT_NE(text.find("Error Code:0x80080005."), std::string::npos);
    EXPECT_EQ(office_.Started(), 0);
}

// These failures are thrown to the caller, but only after the office has been quit.
TEST_F(ExportPresentationTest, OfficeFailuresPropagateAfterTheOfficeIsEnded) {
    struct Case {
        const char* member;
        ErrorCode code;
    };
    const Case cases[] = {
        {"Presentations.Open", ErrorCode::PasswordProtected},
        {"Presentation.Slides", ErrorCode::OfficeCrashed},
        {"SlideShowTransition.AdvanceTime", ErrorCode::OfficeNotResponding},
        {"Presentation.SaveAs", ErrorCode::AccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        // A fresh FakeOffice per case, so a FailOn from one case cannot affect the next.
        FakeOffice office;
        office.AddDeck("/d/a.ppt", DeckOf({1.0f}));
        office.FailOn(c.member, AutomationError(c.code, "failure in /d/a.ppt"));
        ExportSession session;
        try {
            ExportPresentation("/d/a.ppt", true, folder_, session, office.Factory());
            ADD_FAILURE() << "no exception";
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
        EXPECT_EQ(office.Started(), 1);
        EXPECT_EQ(office.Running(), 0);
        // Quit is the last call recorded, so it ran after the failing member.
        EXPECT_EQ(office.Calls().back(), "Application.Quit");
    }
    // The export reports nothing itself for errors it rethrows.
    EXPECT_TRUE(reports_->entries().empty());
}

TEST_F(ExportPresentationTest, DotsInTheSourceAndTheFoldersDoNotDisturbTheListing) {
    // The driver names the folder of q3.results.ppt "q3_results_zzz_".
    std::string folder = test::MakeTempDir("out.v2") + "/q3_results_zzz_";
    FakeDeck deck = DeckOf({0, 0, 0});
    // The names come back out of slide order, one with an upper-case extension. The listing must
    // order them by number and keep the name as written.
    deck.exportNames = {"q3.results1.pdf", "q3.results3.PDF", "q3.results2.pdf"};
    office_.AddDeck("/my.decks/q3.results.ppt", deck);
    ASSERT_TRUE(
        ExportPresentation("/my.decks/q3.results.ppt", false, folder, session_, office_.Factory()));
    EXPECT_EQ(session_.metafilePaths,
              (std::vector<std::string>{folder + "/q3.results1.pdf", folder + "/q3.results2.pdf",
                                        folder + "/q3.results3.PDF"}));
}

// Reads the digits just before the last dot. No digits there, or digits only at the start, give 0;
// the extension itself is not checked; an overlong number gives LONG_MAX.
TEST(SlideFileNumberTest, ReadsTheDigitsBeforeTheExtension) {
    struct Case {
        const char* name;
        long number;
    };
    const Case cases[] = {
        {"Slide1.pdf", 1},      {"Slide12.pdf", 12},  {"Folie007.pdf", 7},
        {"Slide.pdf", 0},       {"2019Slide.pdf", 0}, {"a.pdf", 0},
        {"Slide10.emf", 10},    {"x.pd", 0},          {"99999999999999999999999.pdf", LONG_MAX},
        {"q3.results4.pdf", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlideFileNumber(c.name), c.number) << c.name;
}

TEST(SortBySlideNumberTest, SortsByNumberAndKeepsTheOrderOfEqualNumbers) {
    std::vector<std::string> names = {"b10.pdf", "Slide9.pdf", "c.pdf", "a2.pdf",
                                      "z9.pdf",  "Slide1.pdf", "b.pdf"};
    SortBySlideNumber(names);
    // Names without a number count as 0 and keep their given order, c before b; Slide9 stays ahead
    // of z9 for the same reason.
    EXPECT_EQ(names, (std::vector<std::string>{"c.pdf", "b.pdf", "Slide1.pdf", "a2.pdf",
                                               "Slide9.pdf", "z9.pdf", "b10.pdf"}));
}

TEST(ListSlideFilesTest, TakesOnlyPdfFilesAndSkipsFolders) {
    std::string folder = test::MakeTempDir("list");
    // Only regular files ending in .pdf are listed. notes.txt and Slide3.pdf.part are left out.
    for (const char* name : {"Slide2.pdf", "Slide1.pdf", "notes.txt", "Slide3.pdf.part"}) {
        test::WriteFile(folder + "/" + name, "x");
    }
    // A directory with a slide-like name must be skipped.
    fs::create_directories(folder + "/Slide0.pdf");
    EXPECT_EQ(ListSlideFiles(folder),
              (std::vector<std::string>{folder + "/Slide1.pdf", folder + "/Slide2.pdf"}));
    // A missing folder gives an empty list rather than an exception.
    EXPECT_TRUE(ListSlideFiles(folder + "/missing").empty());
}

}  // namespace
}  // namespace lv
