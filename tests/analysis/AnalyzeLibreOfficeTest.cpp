// Analyze on the fixture decks written by scripts/make-fixtures.py
// (fixture_objectmodel.py, fixture_textlayout.py), read by a real LibreOffice.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/PresentationAnalyzer.h"
#include "analysis/SlideFooters.h"
#include "compose/CaptureFonts.h"
#include "compose/ComposeTextFrame.h"
#include "compose/SoundPipeline.h"
#include "office/LibreOfficeApplication.h"
#include "office/ObjectModelValues.h"
#include "platform/Utf8.h"
#include "swf/Movie.h"
#include "swf/Text.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

// The shape named `name` among `shapes`, groups searched depth first.
const ShapeInfo* Named(const std::vector<ShapeInfo>& shapes, const std::string& name) {
    for (const ShapeInfo& shape : shapes) {
        if (shape.Name == name)
            return &shape;
        if (const ShapeInfo* found = Named(shape.children, name))
            return found;
    }
    return nullptr;
}

class AnalyzeLibreOfficeTest : public testing::TestWithParam<const char*> {};

TEST_P(AnalyzeLibreOfficeTest, TheFixtureDeckGivesItsModel) {
    auto reports = ReportLog::Install();
    std::string path = SourceDir() + "/tests/fixtures/decks/" + GetParam();
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    std::string folder;
    {
        JobTempFolder temp;
        folder = temp.path();
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
        ASSERT_EQ(analyzer.Analyze(path, model), 1);
        for (const auto& error : reports->Texts(ReportKind::Error))
            ADD_FAILURE() << error;
        EXPECT_EQ(progress.calls[1].number, progress.Steps());
        ASSERT_EQ(model.slides.size(), 7u);
        EXPECT_FLOAT_EQ(model.PageSetup.SlideWidth, 720);
        EXPECT_FLOAT_EQ(model.PageSetup.SlideHeight, 540);

        const auto& shapes = model.slides[1].Shapes;
        const ShapeInfo* box = Named(shapes, "Red box");
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->exportedFile.empty());
        EXPECT_EQ(ReadFile(box->exportedFile).substr(1, 3), "PNG");
        // Rotated: the picture starts left of and above the box.
        EXPECT_LT(box->exportLeft, box->Left);
        EXPECT_EQ(box->Fill.ForeColor.RGB, 0x0000FF);  // 0xFF0000 is red: 0x00BBGGRR

        const ShapeInfo* freeform = Named(shapes, "Freeform");
        ASSERT_NE(freeform, nullptr);
        EXPECT_FALSE(freeform->Nodes.empty());
        EXPECT_TRUE(freeform->exportedFile.empty());

        const ShapeInfo* outer = Named(shapes, "Outer group");
        ASSERT_NE(outer, nullptr);
        EXPECT_TRUE(outer->ActionSettings.empty());
        EXPECT_NE(Named(outer->children, "Deep box"), nullptr);

        const ShapeInfo* link = Named(shapes, "Link box");
        ASSERT_NE(link, nullptr);
        bool linked = false;
        for (const auto& paragraph : link->TextFrame.paragraphs)
            for (const auto& run : paragraph.runs)
                linked = linked || run.link == "https://example.org/page#part";
        EXPECT_TRUE(linked);
        const ShapeInfo* next = Named(shapes, "Next button");
        ASSERT_NE(next, nullptr);
        ASSERT_EQ(next->ActionSettings.size(), 2u);
        // The office's OOXML export drops click actions and the slide's link list.
        if (std::string(GetParam()).find(".odp") != std::string::npos) {
            EXPECT_EQ(next->ActionSettings[0].Action, 1);
            const ShapeInfo* web = Named(shapes, "Web button");
            ASSERT_NE(web, nullptr);
            ASSERT_FALSE(web->ActionSettings.empty());
            EXPECT_EQ(web->ActionSettings[0].Action, 7);
            EXPECT_EQ(web->ActionSettings[0].address, "https://example.org/");
            ASSERT_EQ(model.slides[1].Hyperlinks.size(), 2u);
            EXPECT_EQ(model.slides[1].Hyperlinks[0].TextToDisplay, "the example");
        }

        EXPECT_EQ(model.slides[3].SlideShowTransition.AdvanceOnTime, -1);
        EXPECT_FLOAT_EQ(model.slides[3].SlideShowTransition.AdvanceTime, 3);
        EXPECT_NE(model.slides[2].SlideShowTransition.EntryEffect, 0);
        EXPECT_EQ(model.slides[2].FollowMasterBackground, 0);

        // Every master the slides use is in the model.
        for (const SlideInfo& slide : model.slides) {
            bool known = slide.masterName == model.SlideMaster.Name ||
                         slide.masterName == model.TitleMaster.Name;
            for (const MasterInfo& master : model.masters)
                known = known || slide.masterName == master.Name;
            EXPECT_TRUE(known) << slide.masterName;
        }
        EXPECT_FALSE(model.fonts.empty());
        std::string all;
        for (const FontUsage& font : model.fonts)
            all += font.text;
        EXPECT_NE(all.find("Every kind of shape"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(folder));
    SetReportSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Decks, AnalyzeLibreOfficeTest,
                         testing::Values("objectmodel.pptx", "objectmodel.odp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// The texts of a slide's footer, date and number placeholders, in the slide's order.
// The text of a shape's runs, end to end.
std::string RunsText(const ShapeInfo& shape) {
    std::string text;
    for (const ParagraphInfo& paragraph : shape.TextFrame.paragraphs)
        for (const TextRunInfo& run : paragraph.runs)
            text += run.Text;
    return text;
}

std::vector<std::string> FooterTexts(const SlideInfo& slide) {
    std::vector<std::string> texts;
    for (const ShapeInfo& shape : slide.Shapes) {
        if (shape.Type != office::msoPlaceholder ||
            (shape.placeholderType != office::ppPlaceholderFooter &&
             shape.placeholderType != office::ppPlaceholderDate &&
             shape.placeholderType != office::ppPlaceholderSlideNumber))
            continue;
        texts.push_back(RunsText(shape));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::tm Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// An analysis of a fixture deck through LibreOffice, with the local time before and after
// it (a current date shows one of the two).
struct TimedAnalysis {
    int result = 0;
    std::tm before{}, after{};
};

TimedAnalysis AnalyzeFixture(const std::string& deck, PresentationModel& model) {
    InitFallbackFonts(model);
    ProgressLog progress;
    JobTempFolder temp;
    PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
    TimedAnalysis timed;
    timed.before = Today();
    timed.result = analyzer.Analyze(SourceDir() + "/tests/fixtures/decks/" + deck, model);
    timed.after = Today();
    return timed;
}

// Footers, dates and numbers come from the master's placeholders (and in the .pptx the
// fixed date from the slide's own), drawn with each slide's values; a slide hiding them
// shows none. The current date is shown in the deck's format: MM/DD/YY in the .odp,
// MM/DD/YYYY where the OOXML import puts it.
TEST(AnalyzeFooters, EachSlideShowsItsOwnFooterDateAndNumber) {
    struct Case {
        const char* deck;
        int dateFormat;
    };
    for (const Case& c : {Case{"footers.odp", 4}, Case{"footers.pptx", 5}}) {
        SCOPED_TRACE(c.deck);
        auto reports = ReportLog::Install();
        PresentationModel model;
        const TimedAnalysis analysis = AnalyzeFixture(c.deck, model);
        ASSERT_EQ(analysis.result, 1);
        const std::tm &before = analysis.before, &after = analysis.after;
        for (const auto& error : reports->Texts(ReportKind::Error))
            ADD_FAILURE() << error;
        ASSERT_EQ(model.slides.size(), 3u);
        using Texts = std::vector<std::string>;
        EXPECT_EQ(FooterTexts(model.slides[0]), (Texts{"1", "1 May 2024", "Footer of slide 1"}));
        const Texts second = FooterTexts(model.slides[1]);
        const std::string today = FormatDateTime(c.dateFormat, before);
        Texts onDay = {"2", "Footer of slide 2", today};
        Texts nextDay = {"2", "Footer of slide 2", FormatDateTime(c.dateFormat, after)};
        std::sort(onDay.begin(), onDay.end());
        std::sort(nextDay.begin(), nextDay.end());
        EXPECT_TRUE(second == onDay || second == nextDay)
            << testing::PrintToString(second) << " against " << testing::PrintToString(onDay);
        EXPECT_EQ(FooterTexts(model.slides[2]), Texts{});
        // The characters of the new texts are captured with their fonts.
        std::string all;
        for (const FontUsage& font : model.fonts)
            all += font.text;
        EXPECT_NE(all.find("Footer of slide 2"), std::string::npos);
        EXPECT_NE(all.find(today), std::string::npos);
        SetReportSink(nullptr);
    }
}

// The text of every non-placeholder shape, one string per shape.
std::vector<std::string> PlainTexts(const std::vector<ShapeInfo>& shapes) {
    std::vector<std::string> texts;
    for (const ShapeInfo& shape : shapes) {
        if (shape.Type != office::msoPlaceholder && !shape.TextFrame.paragraphs.empty())
            texts.push_back(RunsText(shape));
    }
    return texts;
}

// A slide-number field in a plain text box shows the number of the slide it is drawn on:
// the master's box is drawn on each slide with that slide's number (and no longer on the
// master with its prompt "<number>"), and a slide's own box shows its own.
TEST(AnalyzeFooters, NumberFieldsInTextBoxesShowEachSlidesNumber) {
    for (const char* deck : {"fields.odp", "fields.pptx"}) {
        SCOPED_TRACE(deck);
        auto reports = ReportLog::Install();
        PresentationModel model;
        ASSERT_EQ(AnalyzeFixture(deck, model).result, 1);
        ASSERT_EQ(model.slides.size(), 3u);
        using Texts = std::vector<std::string>;
        EXPECT_EQ(PlainTexts(model.slides[0].Shapes), (Texts{"Page 1", "Slide one"}));
        EXPECT_EQ(PlainTexts(model.slides[1].Shapes), (Texts{"Page 2", "Slide two"}));
        EXPECT_EQ(PlainTexts(model.slides[2].Shapes),
                  (Texts{"Page 3", "Slide three", "This is slide 3"}));
        EXPECT_EQ(PlainTexts(model.SlideMaster.Shapes), Texts{});
        EXPECT_EQ(PlainTexts(model.TitleMaster.Shapes), Texts{});
        for (const MasterInfo& master : model.masters)
            EXPECT_EQ(PlainTexts(master.Shapes), Texts{});
        SetReportSink(nullptr);
    }
}

// A current date is written as the office writes it, in the language of the master's date
// field: German names and order here (the long date, then hours and minutes).
TEST(AnalyzeFooters, ACurrentDateIsWrittenInItsFieldsLanguage) {
    auto reports = ReportLog::Install();
    PresentationModel model;
    const TimedAnalysis analysis = AnalyzeFixture("footers-de.odp", model);
    ASSERT_EQ(analysis.result, 1);
    ASSERT_EQ(model.slides.size(), 1u);
    auto german = [](const std::tm& when) {
        static const char* const days[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"};
        static const char* const months[] = {"Januar",    "Februar", "März",     "April",
                                             "Mai",       "Juni",    "Juli",     "August",
                                             "September", "Oktober", "November", "Dezember"};
        char text[96];
        std::snprintf(text, sizeof text, "%s, %d. %s %d %02d:%02d", days[when.tm_wday],
                      when.tm_mday, months[when.tm_mon], when.tm_year + 1900, when.tm_hour,
                      when.tm_min);
        return std::string(text);
    };
    const std::vector<std::string> shown = FooterTexts(model.slides[0]);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0] == german(analysis.before) || shown[0] == german(analysis.after))
        << shown[0];
    SetReportSink(nullptr);
}

// A page's background that no plain colour shows (a gradient of the slide's own here) is
// drawn by the office into a picture of the page's size.
TEST(AnalyzeBackgrounds, AGradientBackgroundIsDrawn) {
    auto reports = ReportLog::Install();
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    JobTempFolder temp;
    PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
    ASSERT_EQ(analyzer.Analyze(SourceDir() + "/tests/fixtures/decks/footers.odp", model), 1);
    for (const auto& warning : reports->Texts(ReportKind::Warning))
        ADD_FAILURE() << warning;
    ASSERT_EQ(model.slides.size(), 3u);
    const ShapeInfo& background = model.slides[1].Background;
    EXPECT_EQ(model.slides[1].FollowMasterBackground, 0);
    EXPECT_EQ(background.Fill.Type, 3);  // msoFillGradient
    ASSERT_FALSE(background.exportedFile.empty());
    EXPECT_EQ(ReadFile(background.exportedFile).substr(1, 3), "PNG");
    EXPECT_NEAR(background.exportLeft, 0, 1);
    EXPECT_NEAR(background.exportTop, 0, 1);
    SetReportSink(nullptr);
}

// Bullets and list numbers as the office laid them out, through the analysis, the font
// capture and the text composition: every label is drawn once, with its own text at its
// own size (a bullet is smaller than its text), at the start of its baseline, in a font
// that holds every one of its characters.
class LabelCompositionTest : public testing::TestWithParam<const char*> {};

TEST_P(LabelCompositionTest, LabelsAreDrawnWhereAndAsLargeAsTheOfficeDrewThem) {
    auto reports = ReportLog::Install();
    const std::string path = SourceDir() + "/tests/fixtures/decks/" + GetParam();
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    {
        JobTempFolder temp;
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
        ASSERT_EQ(analyzer.Analyze(path, model), 1);
    }
    ASSERT_TRUE(CaptureFonts(model));
    swf::Movie movie;
    MovieComposer composer;
    composer.model = &model;
    composer.movie = &movie;
    composer.currentSlide = 2;
    size_t labels = 0;
    for (const char* name : {"Bullets", "Numbered", "Lettered"}) {
        SCOPED_TRACE(name);
        const ShapeInfo* shape = Named(model.slides.at(1).Shapes, name);
        ASSERT_NE(shape, nullptr);
        CompositionLayer layer;
        ASSERT_TRUE(ComposeTextFrame(composer, *shape, layer));
        const auto& paragraphs = shape->TextFrame.paragraphs;
        // One label per paragraph, composed in paragraph order.
        std::vector<const LayerEntry*> found;
        for (const LayerEntry& e : layer.entries) {
            if (e.order == shape->ZOrderPosition + 3000)
                found.push_back(&e);
        }
        ASSERT_EQ(found.size(), paragraphs.size());
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const ParagraphInfo& p = paragraphs[i];
            SCOPED_TRACE(p.labelText);
            ASSERT_FALSE(p.labelText.empty());
            ASSERT_FALSE(p.runs.empty());
            const LayerEntry& label = *found[i];
            EXPECT_FLOAT_EQ(label.x, p.labelLeft);
            EXPECT_FLOAT_EQ(label.y, p.labelBaseline);
            const auto text = std::dynamic_pointer_cast<const swf::Text>(label.character);
            ASSERT_TRUE(text);
            std::vector<std::shared_ptr<const swf::Character>> fonts;
            text->dependencies(fonts);
            ASSERT_EQ(fonts.size(), 1u);
            const auto font = std::dynamic_pointer_cast<const swf::Font>(fonts[0]);
            ASSERT_TRUE(font);
            // Drawn at the label's size, well below the text's own.
            const swf::Bounds box = text->bounds();
            const double size = (box.yMax - box.yMin) * 1024.0 / (font->ascent() + font->descent());
            EXPECT_NEAR(size, p.labelSize, 0.05);  // the height is kept in twips
            EXPECT_LT(p.labelSize, 0.6f * p.runs.front().Font.Size);
            size_t at = 0;
            uint32_t code = 0;
            while (NextUtf8(p.labelText, at, code))
                EXPECT_GE(font->glyphIndex(static_cast<uint16_t>(code)), 0) << code;
            ++labels;
        }
    }
    EXPECT_EQ(labels, 8u);
    EXPECT_TRUE(reports->Texts(ReportKind::Warning).empty());
    SetReportSink(nullptr);
}

INSTANTIATE_TEST_SUITE_P(TextLayout, LabelCompositionTest,
                         testing::Values("textlayout.pptx", "textlayout.odp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('.') + 1);
                         });

// The frame count of an SWF file's header.
int SwfFrames(const std::string& bytes) {
    if (bytes.size() < 12)
        return -1;
    int bits = static_cast<unsigned char>(bytes[8]) >> 3;
    size_t at = 8 + (5 + 4 * bits + 7) / 8 + 2;
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// An embedded MP3 (the usual audio of .pptx decks) becomes a sound movie as long as the
// sound: 3.196 s of audio at 15 frames per second, plus the stopping frame.
TEST(AnalyzeSounds, EmbeddedMp3BecomesASoundMovie) {
    if (SamplesDir().empty())
        GTEST_SKIP() << "no shared samples";
    auto reports = ReportLog::Install();
    const std::string deck = SamplesDir() + "/poi-EmbeddedAudio.pptx";
    const std::string out = MakeTempDir("sounds");
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    std::string folder;
    {
        JobTempFolder temp;
        folder = temp.path();
        SoundConverter convert = [&](const std::string& wav, std::string& movie) {
            return ConvertWaveToSoundMovie(wav, deck, out, movie);
        };
        PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp,
                                      convert);
        const int analyzed = analyzer.Analyze(deck, model);
        for (const auto& error : reports->Texts(ReportKind::Error))
            ADD_FAILURE() << error;
        ASSERT_EQ(analyzed, 1);
        std::vector<std::string> movies;
        std::function<void(const std::vector<ShapeInfo>&)> find = [&](const auto& shapes) {
            for (const ShapeInfo& shape : shapes) {
                if (shape.Type == 16 && shape.MediaType == 2)
                    movies.push_back(shape.exportedFile);
                find(shape.children);
            }
        };
        for (const SlideInfo& slide : model.slides)
            find(slide.Shapes);
        ASSERT_EQ(movies.size(), 1u);
        ASSERT_EQ(fs::path(movies[0]).parent_path(), fs::path(out));
        int frames = SwfFrames(ReadFile(movies[0]));
        EXPECT_GE(frames, 48);
        EXPECT_LE(frames, 52);
    }
    EXPECT_FALSE(fs::exists(folder));
    SetReportSink(nullptr);
}

}  // namespace
}  // namespace lv::test
