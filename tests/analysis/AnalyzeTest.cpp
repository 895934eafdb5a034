// The analysis driver on decks served by the fake office: the walk's steps and texts,
// cancel, errors, and the office quit on every path.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/FontRegistry.h"
#include "analysis/PresentationAnalyzer.h"
#include "analysis/SlideFooters.h"
#include "office/ObjectModelValues.h"

namespace lv::test {
namespace {

// Every test registers its fake deck under this one path and asks the analyzer to open the same
// path.
const char kPath[] = "/decks/deck.pptx";

// Installs a report log before each test so errors raised during Analyze are collected in
// reports_, and clears the report sink afterwards so no later test reports into this fixture's
// log.
class AnalyzeTest : public ::testing::Test {
protected:
    void SetUp() override { reports_ = ReportLog::Install(); }
    void TearDown() override { SetReportSink(nullptr); }

    // Registers the deck in the fixture's own fake office at kPath, then runs a fresh analyzer
    // over it; the tests expect 1 when the model is complete and 0 after an error or a cancel.
    int Analyze(const office::FakeDeck& deck) {
        office_.AddDeck(kPath, deck);
        PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp_);
        return analyzer.Analyze(kPath, model_);
    }

    office::FakeOffice office_;
    JobTempFolder temp_;
    ProgressLog progress_;
    PresentationModel model_;
    std::shared_ptr<ReportLog> reports_;
};

TEST_F(AnalyzeTest, StepCountsFollowSlidesAndMasters) {
    // One deck shape per case. titleMaster is the index of the title master, or -1 for none; steps
    // is the total announced by the range call.
    struct Case {
        const char* what;
        int slides, masters, titleMaster;
        std::vector<int> slideMasters;  // each slide's master; empty: all on master 0
        int steps;
        int masterSteps;  // "Parsing Slide Master" steps
    };
    // Each total is the slide count plus the fixed steps plus any extra master a slide uses. For
    // example, "two more masters" gives 4 slides + 2 + 2 = 8, with three "Parsing Slide Master"
    // steps. "with a title master" gives 3 + 3 = 6 but still only one such step, so the title
    // master takes a step of its own under another text.
    const Case cases[] = {
        {"one master", 3, 1, -1, {}, 3 + 2, 1},
        {"with a title master", 3, 2, 1, {1, 0, 0}, 3 + 3, 1},
        {"no slides", 0, 1, -1, {}, 2, 1},
        {"two more masters", 4, 3, -1, {0, 1, 2, 1}, 4 + 2 + 2, 3},
        {"title master and one more", 3, 3, 1, {1, 2, 0}, 3 + 3 + 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        office::FakeDeck deck = DeckWith(c.slides, c.masters, c.titleMaster);
        // Only the first slideMasters.size() slides are moved off master 0; the rest keep the
        // master DeckWith gave them.
        for (size_t i = 0; i < c.slideMasters.size(); ++i)
            deck.model.slides[i].master = c.slideMasters[i];
        office::FakeOffice office;
        office.AddDeck(kPath, deck);
        ProgressLog progress;
        JobTempFolder temp;
        PresentationModel model;
        PresentationAnalyzer analyzer(office.Factory(), progress.Callback(), temp);
        ASSERT_EQ(analyzer.Analyze(kPath, model), 1);
        // The order the dialog relies on: show first, then the range with the step total, then one
        // text per step starting with the fonts. Steps() must match the announced total.
        ASSERT_GE(progress.calls.size(), 2u);
        EXPECT_EQ(progress.calls[0].kind, kAnalysisShow);
        EXPECT_EQ(progress.calls[1].kind, kAnalysisRange);
        EXPECT_EQ(progress.calls[1].number, c.steps);
        EXPECT_EQ(progress.Steps(), c.steps);
        EXPECT_EQ(progress.calls[2].text, "Analyzing PowerPoint\n\nParsing Fonts");
        int masterSteps = 0;
        for (const auto& call : progress.calls)
            masterSteps += call.text == "Analyzing PowerPoint\n\nParsing Slide Master";
        EXPECT_EQ(masterSteps, c.masterSteps);
        EXPECT_EQ(model.slides.size(), static_cast<size_t>(c.slides));
        EXPECT_EQ(model.TitleMaster.Name.empty(), c.titleMaster < 0);
        EXPECT_EQ(model.SlideMaster.Name, "Master 1");
        // masters holds only the masters beyond SlideMaster and TitleMaster. In "title master and
        // one more", masterSteps is 2, so exactly one extra master is kept.
        EXPECT_EQ(model.masters.size(), static_cast<size_t>(c.masterSteps - 1));
        for (const SlideInfo& slide : model.slides) {
            bool known = slide.masterName == model.SlideMaster.Name ||
                         slide.masterName == model.TitleMaster.Name;
            for (const MasterInfo& master : model.masters)
                known = known || slide.masterName == master.Name;
            EXPECT_TRUE(known) << slide.masterName;
        }
        // The office must be quit after a successful job too, not only on failure.
        EXPECT_EQ(office.Running(), 0);
    }
}

TEST_F(AnalyzeTest, SlideStepsNameTheSlideAndItsNotesPageIsRead) {
    office::FakeDeck deck = DeckWith(2);
    deck.model.slides[1].notesShapes = {TextBox("Notes", {Paragraph({TextRun("say this")})})};
    ASSERT_EQ(Analyze(deck), 1);
    EXPECT_EQ(progress_.calls.back().text, "Analyzing PowerPoint\n\nParsing Slide 2 of 2");
    ASSERT_EQ(model_.slides.size(), 2u);
    const SlideInfo& slide = model_.slides[1];
    EXPECT_EQ(slide.SlideIndex, 2);
    EXPECT_EQ(slide.SlideID, 257);
    EXPECT_EQ(slide.masterName, "Master 1");
    ASSERT_EQ(slide.notesPages.size(), 1u);
    const SlideInfo& notes = slide.notesPages[0];
    ASSERT_EQ(notes.Shapes.size(), 1u);
    // A notes page takes its slide's index but never has notes pages of its own.
    EXPECT_TRUE(notes.notesPages.empty());
    EXPECT_EQ(notes.SlideIndex, 2);
    // Nothing of a notes page is drawn: its text is read for readers, without layout and
    // without registering fonts.
    ASSERT_EQ(notes.Shapes[0].TextFrame.paragraphs.size(), 1u);
    ASSERT_EQ(notes.Shapes[0].TextFrame.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(notes.Shapes[0].TextFrame.paragraphs[0].runs[0].Text, "say this");
    EXPECT_TRUE(model_.fonts.empty());
}

TEST_F(AnalyzeTest, CancelAtTheSecondOfFiveSlidesKeepsTheFirst) {
    // The cancel fires at the progress step announcing slide 2. The slide already read stays in
    // the model, and a cancel is not reported as an error.
    progress_.cancelAt = "Analyzing PowerPoint\n\nParsing Slide 2 of 5";
    EXPECT_EQ(Analyze(DeckWith(5)), 0);
    EXPECT_EQ(model_.slides.size(), 1u);
    EXPECT_TRUE(reports_->Texts(ReportKind::Error).empty());
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(AnalyzeTest, CancelAtAMasterStopsBeforeTheSlides) {
    // Cancelling at the master step happens before any slide step, so no slide is read.
    progress_.cancelAt = "Analyzing PowerPoint\n\nParsing Slide Master";
    EXPECT_EQ(Analyze(DeckWith(2)), 0);
    EXPECT_TRUE(model_.slides.empty());
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(AnalyzeTest, AShapeErrorNamesSlideAndShapeAndQuitsTheOffice) {
    office::FakeDeck deck = DeckWith(2);
    ShapeRecord picture;
    picture.name = "Picture 4";
    picture.type = office::msoPicture;
    deck.model.slides[1].shapes = {picture};
    // The failure fires at the picture's export on slide 2. The error text is prefixed with the
    // slide number and the quoted shape name, and slide 1, read before the failure, is kept.
    office_.FailOn("Shape.Export",
                   office::AutomationError(office::ErrorCode::Failed, "the export failed"));
    EXPECT_EQ(Analyze(deck), 0);
    auto errors = reports_->Texts(ReportKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Slide 2: Shape \"Picture 4\": the export failed");
    EXPECT_EQ(model_.slides.size(), 1u);
    EXPECT_EQ(office_.Running(), 0);
}

TEST_F(AnalyzeTest, ErrorTextsAreCutAt500Characters) {
    // The 700-character message from Open comes back cut to its first 500 characters.
    office_.FailOn("Presentations.Open",
                   office::AutomationError(office::ErrorCode::Damaged, std::string(700, 'x')));
    EXPECT_EQ(Analyze(DeckWith(1)), 0);
    auto errors = reports_->Texts(ReportKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string(500, 'x'));
    EXPECT_EQ(office_.Running(), 0);
    // A cut never splits a UTF-8 character.
    std::string text = std::string(499, 'a') + "\xC3\xA9" + "tail";
    // The two-byte character would occupy bytes 500 and 501, past the 500-byte limit, so the whole
    // character is dropped and 499 bytes remain.
    EXPECT_EQ(CutErrorText(text), std::string(499, 'a'));
}

TEST_F(AnalyzeTest, AnOfficeThatCannotStartIsReported) {
    office_.FailOn("CreateApplication",
                   office::AutomationError(office::ErrorCode::OfficeNotStarted, "no office"));
    EXPECT_EQ(Analyze(DeckWith(1)), 0);
    auto errors = reports_->Texts(ReportKind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no office"), std::string::npos);
    // The report carries both the office's message and the error code text. No progress call is
    // made, because the office fails before any dialog is shown.
    EXPECT_NE(errors[0].find("Error Code:0x80080005."), std::string::npos);
    EXPECT_TRUE(progress_.calls.empty());
}

TEST_F(AnalyzeTest, TheDeckIsOpenedReadOnlyWithoutAWindow) {
    ASSERT_EQ(Analyze(DeckWith(1)), 1);
    auto calls = office_.Calls();
    // The arguments are matched exactly as the fake office logs them, so any change to how Open is
    // called fails here.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        std::string("Presentations.Open(") + kPath + ",-1,0,0)"),
              calls.end());
}

TEST_F(AnalyzeTest, TransitionsKeepTheirValues) {
    office::FakeDeck deck = DeckWith(3);
    deck.model.slides[1].transition.entryEffect = 257;
    deck.model.slides[2].transition.entryEffect = 769;
    deck.model.slides[2].transition.advanceOnTime = -1;
    deck.model.slides[2].transition.advanceTime = 2.5f;
    deck.model.slides[2].transition.speed = 3;
    ASSERT_EQ(Analyze(deck), 1);
    struct Case {
        int slide, effect, onTime;
        float time;
        int speed;
    };
    // Slide 0 is left untouched, so its row gives the values a fresh fake slide carries, with
    // speed 2. Slide 1 changes only the effect, and slide 2 changes every field.
    const Case cases[] = {{0, 0, 0, 0, 2}, {1, 257, 0, 0, 2}, {2, 769, -1, 2.5f, 3}};
    for (const Case& c : cases) {
        const TransitionInfo& t = model_.slides[c.slide].SlideShowTransition;
        EXPECT_EQ(t.EntryEffect, c.effect) << c.slide;
        EXPECT_EQ(t.AdvanceOnTime, c.onTime) << c.slide;
        EXPECT_FLOAT_EQ(t.AdvanceTime, c.time) << c.slide;
        EXPECT_EQ(t.Speed, c.speed) << c.slide;
        // A notes page has no transition.
        EXPECT_EQ(model_.slides[c.slide].notesPages[0].SlideShowTransition.EntryEffect, 0);
    }
}

TEST_F(AnalyzeTest, TheJobFolderGoesWithEverythingInIt) {
    std::string folder;
    {
        JobTempFolder temp;
        folder = temp.path();
        // Two names asked for with the same prefix and suffix must differ. The folder's destructor
        // must then remove it even though a written file is still inside.
        std::string a = temp.NewFileName("lv", ".png");
        std::string b = temp.NewFileName("lv", ".png");
        EXPECT_NE(a, b);
        WriteFile(a, "x");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SlideFootersTest, DateAndTimeFormats) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // tm_mon counts months from 0 and tm_wday counts days from Sunday, so these values give the
    // month and weekday spelled out in the expected texts.
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_wday = 4;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    // The low four bits pick the date form and the bits from 4 up pick the time form. For example,
    // 4 | 3 << 4 is 52: the short date of format 4 followed by time form 3, which gives hours and
    // minutes.
    const std::pair<int, const char*> cases[] = {
        {3, "Thursday, March 5, 2026"},
        {4, "03/05/26"},
        {5, "03/05/2026"},
        {6, "Mar 5, 2026"},
        {7, "March 5, 2026"},
        {8, "Thu, March 5, 2026"},
        {9, "Thursday, March 5, 2026"},
        {4 | 3 << 4, "03/05/26 14:07"},
        {5 | 4 << 4, "03/05/2026 14:07:09"},
        {7 | 9 << 4, "March 5, 2026 2:07 PM"},
    };
    for (const auto& [format, text] : cases)
        EXPECT_EQ(FormatDateTime(format, when), text) << format;
}

// The master's footer placeholder shows on a slide with the slide's text, under the
// slide's shapes and centred by its new width; not on a slide hiding the master's shapes.
TEST(SlideFootersTest, TheMastersFooterTakesTheSlidesText) {
    PresentationModel model;
    model.SlideMaster.Name = "Master";
    ShapeInfo footer;
    footer.Type = office::msoPlaceholder;
    footer.placeholderType = office::ppPlaceholderFooter;
    footer.HasTextFrame = office::msoTrue;
    footer.TextFrame.HasText = office::msoTrue;
    ParagraphInfo paragraph;
    paragraph.ParagraphFormat.Alignment = 2;
    TextRunInfo run;
    run.Text = "<footer>";
    // The footer run is a field (-1), so the slide's own footer text replaces it. Its eight
    // advances of 10 give the 80-unit box the new text must fit in.
    run.field = -1;
    run.BoundLeft = 100;
    run.advances = {10, 10, 10, 10, 10, 10, 10, 10};
    run.Font.Name = "Arial";
    paragraph.runs.push_back(run);
    footer.TextFrame.paragraphs.push_back(paragraph);
    model.SlideMaster.Shapes.push_back(footer);
    // -1 shows the master's shapes on the first slide and 0 hides them on the second, so only the
    // first slide gets the footer.
    for (int shows : {-1, 0}) {
        SlideInfo slide;
        slide.masterName = "Master";
        slide.DisplayMasterShapes = shows;
        slide.HeadersFooters.Footer.Visible = -1;
        slide.HeadersFooters.Footer.Text = "Own footer";
        slide.Shapes.emplace_back();
        model.slides.push_back(slide);
    }
    AddSlideFooters(model, std::tm{});
    // The footer is inserted at index 0, under the slide's one empty shape, which is why the first
    // slide now has two shapes.
    ASSERT_EQ(model.slides[0].Shapes.size(), 2u);
    const TextRunInfo& shown = model.slides[0].Shapes[0].TextFrame.paragraphs[0].runs[0];
    EXPECT_EQ(shown.Text, "Own footer");
    // placeByWidth takes the paragraph's alignment 2, and the advances are cleared because they
    // measured the old text.
    EXPECT_EQ(shown.placeByWidth, 2);
    EXPECT_FLOAT_EQ(shown.BoundWidth, 80);  // the box of the text it replaced
    EXPECT_TRUE(shown.advances.empty());
    EXPECT_EQ(model.slides[1].Shapes.size(), 1u);
    // The new text is registered under the master run's font so that its characters are counted
    // for Arial.
    ASSERT_NE(FindFontUsage(model, "Arial", 0, 0), nullptr);
    EXPECT_NE(FindFontUsage(model, "Arial", 0, 0)->text.find("Own footer"), std::string::npos);
}

}  // namespace
}  // namespace lv::test
