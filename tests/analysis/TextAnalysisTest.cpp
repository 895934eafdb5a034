// Text analysis through Analyze on one-slide decks served by the fake office: runs per
// laid-out line, frame settings, and the font registry with its one rule for mixed
// styles.

#include <gtest/gtest.h>

#include "FakeDecks.h"
#include "analysis/FontRegistry.h"
#include "analysis/PresentationAnalyzer.h"

namespace lv::test {
namespace {

// Each test builds one slide of shapes with the FakeDecks helpers, runs it through
// PresentationAnalyzer via AnalyzeSlide, and then checks two outputs: the shape data copied into
// model_, and the per-font registry in model_.fonts or model_.fallbackFonts. The fixture's
// office_, progress_ and model_ live for one test. Each test calls AnalyzeSlide exactly once, so
// every fixture registers kPath a single time. The returned shape list is a reference into model_,
// so assertions read it only while the fixture is alive.
const char kPath[] = "/decks/text.pptx";

class TextAnalysisTest : public ::testing::Test {
protected:
    // Returns a reference into model_ rather than a copy, so callers must not outlive the fixture;
    // the temp folder is scoped to the analysis run only.
    const std::vector<ShapeInfo>& AnalyzeSlide(std::vector<ShapeRecord> shapes) {
        office::FakeDeck deck = DeckWith(1);
        deck.model.slides[0].shapes = std::move(shapes);
        office_.AddDeck(kPath, deck);
        JobTempFolder temp;
        PresentationAnalyzer analyzer(office_.Factory(), progress_.Callback(), temp);
        // One slide in the deck, so Analyze is expected to report 1.
        EXPECT_EQ(analyzer.Analyze(kPath, model_), 1);
        return model_.slides[0].Shapes;
    }

    office::FakeOffice office_;
    ProgressLog progress_;
    PresentationModel model_;
};

// The fake lays out each run on the line given by its second argument, 20 points apart and 50
// wide, so run i has BoundTop 20*i.
TEST_F(TextAnalysisTest, AParagraphWrappedOverThreeLinesGivesThreeRuns) {
    ShapeRecord box =
        TextBox("box", {Paragraph({TextRun("one ", 0), TextRun("two ", 1), TextRun("three", 2)})});
    box.textFrame.paragraphs[0].runs[1].url = "https://example.org/";
    const auto& shapes = AnalyzeSlide({box});
    const auto& runs = shapes[0].TextFrame.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    const char* texts[] = {"one ", "two ", "three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].Text, texts[i]);
        EXPECT_EQ(runs[i].line, i);
        EXPECT_FLOAT_EQ(runs[i].BoundTop, 20.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(runs[i].BoundWidth, 50);
    }
    // Starts are 1-based character positions: "one " covers 1 to 4, so "two " starts at 5 with
    // length 4.
    EXPECT_EQ(runs[0].Start, 1);
    EXPECT_EQ(runs[1].Start, 5);
    EXPECT_EQ(runs[1].Length, 4);
    EXPECT_EQ(runs[1].link, "https://example.org/");
    EXPECT_EQ(runs[0].link, "");
    // All three runs share one face and style, so their texts join in order into a single registry
    // entry.
    ASSERT_EQ(model_.fonts.size(), 1u);
    EXPECT_EQ(model_.fonts[0].text, "one two three");
}

// Without text the ruler levels are dropped, while margins, anchor and autosize are still copied.
TEST_F(TextAnalysisTest, AFrameWithoutTextKeepsItsSettingsOnly) {
    ShapeRecord box = TextBox("empty", {});
    box.textFrame.marginLeft = 11;
    box.textFrame.verticalAnchor = 3;
    box.textFrame.autoSize = 1;
    box.textFrame.rulerLevels = {{1, 2}};
    const auto& frame = AnalyzeSlide({box})[0].TextFrame;
    EXPECT_EQ(frame.HasText, 0);
    EXPECT_TRUE(frame.paragraphs.empty());
    EXPECT_TRUE(frame.rulerLevels.empty());
    EXPECT_FLOAT_EQ(frame.MarginLeft, 11);
    EXPECT_EQ(frame.VerticalAnchor, 3);
    EXPECT_EQ(frame.AutoSize, 1);
}

TEST_F(TextAnalysisTest, RulerAndParagraphFormatsAreRead) {
    ShapeRecord box = TextBox("box", {Paragraph({TextRun("a")})});
    box.textFrame.rulerLevels = {{0, 18}, {18, 36}};
    box.textFrame.tabStops = {{72, 3}};
    auto& format = box.textFrame.paragraphs[0].format;
    format.alignment = 2;
    format.spaceBefore = 6;
    format.bullet.visible = -1;
    format.bullet.character = 0x2022;
    const auto& frame = AnalyzeSlide({box})[0].TextFrame;
    ASSERT_EQ(frame.rulerLevels.size(), 2u);
    // The second value of each ruler pair becomes LeftMargin, so {18, 36} reads back 36.
    EXPECT_FLOAT_EQ(frame.rulerLevels[1].LeftMargin, 36);
    ASSERT_EQ(frame.tabStops.size(), 1u);
    EXPECT_EQ(frame.tabStops[0].Type, 3);
    const auto& read = frame.paragraphs[0].ParagraphFormat;
    EXPECT_EQ(read.Alignment, 2);
    EXPECT_FLOAT_EQ(read.SpaceBefore, 6);
    EXPECT_EQ(read.Bullet.Character, 0x2022);
    EXPECT_EQ(read.Bullet.Visible, -1);
}

// Order of entries follows first appearance: regular Arial, bold Arial, then Times; the mixed run
// (-2) is folded into the regular entry, giving "plain againmixed".
TEST_F(TextAnalysisTest, TheRegistryHasOneEntryPerFaceAndStyle) {
    AnalyzeSlide({TextBox(
        "box", {Paragraph({TextRun("plain", 0, 0), TextRun("bold", 0, -1), TextRun(" again", 0, 0),
                           TextRun("mixed", 0, -2), TextRun("Times", 0, 0, "Times")})})});
    ASSERT_EQ(model_.fonts.size(), 3u);
    EXPECT_EQ(model_.fonts[0].face, "Arial");
    EXPECT_EQ(model_.fonts[0].bold, 0);
    EXPECT_EQ(model_.fonts[0].text, "plain againmixed");
    EXPECT_EQ(model_.fonts[1].bold, -1);
    EXPECT_EQ(model_.fonts[1].text, "bold");
    EXPECT_EQ(model_.fonts[2].face, "Times");
}

TEST_F(TextAnalysisTest, FacesTheTextCannotSpellGoToTheFallbackSlots) {
    InitFallbackFonts(model_);
    AnalyzeSlide(
        {TextBox("box", {Paragraph({TextRun("r", 0, 0, "??"), TextRun("b", 0, -1, "??")})})});
    EXPECT_TRUE(model_.fonts.empty());
    EXPECT_EQ(model_.fallbackFonts[0].text, "r");
    EXPECT_EQ(model_.fallbackFonts[1].text, "b");
    EXPECT_EQ(model_.fallbackFonts[2].text, "");
}

TEST_F(TextAnalysisTest, BulletsRegisterTheirCharacterVisibleOrNot) {
    struct Case {
        const char* what;
        int useTextFont, bulletBold, visible;
        int entry;  // index in fonts that gets the code
    };
    // Runs are regular Arial (entry 0); a bullet in its own bold font lands in entry 1.
    const Case cases[] = {
        {"text font", -1, 0, -1, 0},
        {"invisible", -1, 0, 0, 0},
        {"own bold font", 0, -1, -1, 1},
        // Mixed bold counts as not bold, as it does for runs, so that the text's
        // lookup of the bullet's font finds this entry.
        {"own mixed-bold font", 0, -2, -1, 0},
    };
    // Every paragraph's bullet is named Arial, so only its boldness and useTextFont decide between
    // entry 0 and entry 1.
    std::vector<ParagraphRecord> paragraphs;
    for (const Case& c : cases) {
        ParagraphRecord p = Paragraph({TextRun(c.what)});
        // 0x10000 + 0x25CF masks down to 0x25CF, which is the code each assertion below expects.
        p.format.bullet.character = 0x10000 + 0x25CF;  // only the low 16 bits count
        p.format.bullet.useTextFont = c.useTextFont;
        p.format.bullet.visible = c.visible;
        p.format.bullet.font.name = "Arial";
        p.format.bullet.font.bold = c.bulletBold;
        paragraphs.push_back(p);
    }
    AnalyzeSlide({TextBox("box", paragraphs)});
    ASSERT_EQ(model_.fonts.size(), 2u);
    // Three cases land in the regular entry: text font, invisible bullet, and mixed-bold; only the
    // bold bullet reaches entry 1.
    EXPECT_EQ(model_.fonts[0].codes, (std::vector<uint32_t>{0x25CF, 0x25CF, 0x25CF}));
    EXPECT_EQ(model_.fonts[1].codes, (std::vector<uint32_t>{0x25CF}));
    // No run is bold, so the bold entry holds only the bullet code and no text.
    EXPECT_EQ(model_.fonts[1].text, "");
    // Lookups fold -2 into the regular entry and treat 1 like -1, finding the bold entry.
    EXPECT_EQ(FindFontUsage(model_, "Arial", -2, 0), &model_.fonts[0]);
    EXPECT_EQ(FindFontUsage(model_, "Arial", 1, 0), &model_.fonts[1]);
}

TEST_F(TextAnalysisTest, LaidOutLabelsAreCarriedAndRegisterTheirTextInTheirOwnFont) {
    struct Case {
        const char* label;
        const char* face;
        int bold;
        const char* text;  // the paragraph's run, regular Arial
    };
    const Case cases[] = {
        {"\xE2\x80\xA2", "Symbol", 0, "bullet"},  // a smaller bullet in the bullet's face
        {"1.", "Arial", 0, "numbered"},           // digits beside the text's own
        {"a)", "Arial", -1, "lettered"},          // drawn bold: the bold entry
        {"", "", 0, "none"},                      // no label drawn: nothing registered
    };
    std::vector<ParagraphRecord> paragraphs;
    for (const Case& c : cases) {
        // The bullet's own face is set, but each label carries its own face and boldness, and the
        // assertions show the label's face is the one registered.
        ParagraphRecord p = Paragraph({TextRun(c.text)});
        p.format.bullet.visible = -1;
        p.format.bullet.font.name = "StarSymbol";
        p.labelText = c.label;
        p.labelFont = c.face;
        p.labelBold = c.bold;
        p.labelSize = 9;
        p.labelLeft = 30;
        p.labelBaseline = 52;
        paragraphs.push_back(p);
    }
    const auto& read = AnalyzeSlide({TextBox("box", paragraphs)})[0].TextFrame.paragraphs;
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2].labelText, "a)");
    EXPECT_EQ(read[2].labelFont, "Arial");
    EXPECT_EQ(read[2].labelBold, -1);
    EXPECT_EQ(read[2].labelItalic, 0);
    EXPECT_FLOAT_EQ(read[2].labelSize, 9);
    EXPECT_FLOAT_EQ(read[2].labelLeft, 30);
    EXPECT_FLOAT_EQ(read[2].labelBaseline, 52);
    ASSERT_NE(FindFontUsage(model_, "Symbol", 0, 0), nullptr);
    EXPECT_EQ(FindFontUsage(model_, "Symbol", 0, 0)->text, "\xE2\x80\xA2");
    // A label's text is registered after its own paragraph's run, so "1." follows "numbered"; "a)"
    // goes to the bold entry and the empty label adds nothing.
    EXPECT_EQ(FindFontUsage(model_, "Arial", 0, 0)->text, "bulletnumbered1.letterednone");
    ASSERT_NE(FindFontUsage(model_, "Arial", -1, 0), nullptr);
    EXPECT_EQ(FindFontUsage(model_, "Arial", -1, 0)->text, "a)");
}

}  // namespace
}  // namespace lv::test
