// The deck's text as a reader needs it, read by a real LibreOffice from the transcript
// fixture decks (scripts/fixture_transcript.py): by the light read of the slide-image
// engine and by the animation-preserving engine's analysis.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeDecks.h"
#include "TestEnvironment.h"
#include "analysis/DeckText.h"
#include "analysis/PresentationAnalyzer.h"
#include "office/LibreOfficeApplication.h"
#include "office/ObjectModelValues.h"
#include "office/Presentations.h"

namespace lv::test {
namespace {

std::string DeckPath(const std::string& name) {
    return SourceDir() + "/tests/fixtures/decks/" + name;
}

// A frame's paragraphs as their texts.
std::vector<std::string> Paragraphs(const TextFrameInfo& frame) {
    std::vector<std::string> texts;
    for (const ParagraphInfo& paragraph : frame.paragraphs) {
        std::string text;
        for (const TextRunInfo& run : paragraph.runs)
            text += run.Text;
        texts.push_back(text);
    }
    return texts;
}

const ShapeInfo* Named(const std::vector<ShapeInfo>& shapes, const std::string& name) {
    for (const ShapeInfo& shape : shapes) {
        if (shape.Name == name)
            return &shape;
    }
    return nullptr;
}

// The notes page's text shape (its body placeholder).
const ShapeInfo* NotesBody(const SlideInfo& slide) {
    if (slide.notesPages.empty())
        return nullptr;
    for (const ShapeInfo& shape : slide.notesPages[0].Shapes) {
        if (shape.placeholderType == office::ppPlaceholderBody)
            return &shape;
    }
    return nullptr;
}

PresentationModel ReadText(const std::string& path) {
    PresentationModel model;
    auto office = office::LibreOfficeFactory()();
    auto deck =
        office->Presentations()->Open(path, office::msoTrue, office::msoFalse, office::msoFalse);
    ReadDeckText(*deck, model);
    office->Quit();
    return model;
}

// What both decks give, whichever way they are read. LibreOffice 7.4 writes a shape's
// title and a text box's right-to-left paragraphs into .odp only, not into .pptx.
void ExpectTranscriptDeck(const PresentationModel& model, bool odp) {
    EXPECT_EQ(model.title, "Lumivane transcript fixture");
    ASSERT_EQ(model.slides.size(), 5u);

    // 1: title slide; notes in English, then German.
    const SlideInfo& first = model.slides[0];
    ASSERT_GE(first.Shapes.size(), 2u);
    EXPECT_EQ(first.Shapes[0].placeholderType, office::ppPlaceholderCenterTitle);
    EXPECT_EQ(Paragraphs(first.Shapes[0].TextFrame),
              std::vector<std::string>{"Transcript fixture"});
    const ShapeInfo* notes = NotesBody(first);
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->TextFrame.paragraphs.size(), 2u);
    EXPECT_EQ(Paragraphs(notes->TextFrame)[1], "Guten Morgen, liebe Kollegen.");
    EXPECT_EQ(notes->TextFrame.paragraphs[0].runs[0].LanguageID, 1033);
    EXPECT_EQ(notes->TextFrame.paragraphs[1].runs[0].LanguageID, 1031);

    // 2: a bulleted list on two levels, a numbered one.
    const SlideInfo& lists = model.slides[1];
    const ShapeInfo* body = nullptr;
    for (const ShapeInfo& shape : lists.Shapes) {
        if (shape.placeholderType == office::ppPlaceholderBody)
            body = &shape;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Paragraphs(body->TextFrame),
              (std::vector<std::string>{"First point", "Sub point", "Second point"}));
    std::vector<int> levels;
    for (const ParagraphInfo& paragraph : body->TextFrame.paragraphs) {
        EXPECT_EQ(paragraph.ParagraphFormat.Bullet.Visible, -1);
        levels.push_back(paragraph.runs.at(0).IndentLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 1}));
    const ShapeInfo* steps = Named(lists.Shapes, "Steps");
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->TextFrame.paragraphs.at(0).ParagraphFormat.Bullet.Type, 2);  // numbered

    // 3: a table's cells row by row, a group's members in order.
    const SlideInfo& table = model.slides[2];
    const ShapeInfo* grid = nullptr;
    const ShapeInfo* group = nullptr;
    for (const ShapeInfo& shape : table.Shapes) {
        if (shape.HasTable == -1)
            grid = &shape;
        if (shape.Type == office::msoGroup)
            group = &shape;
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->tableRows, 3);
    EXPECT_EQ(grid->tableColumns, 2);
    std::vector<std::string> cells;
    for (const ShapeInfo& cell : grid->cells)
        cells.push_back(Paragraphs(cell.TextFrame).at(0));
    EXPECT_EQ(cells, (std::vector<std::string>{"Name", "Value", "Alpha", "1", "Beta", "2"}));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(Paragraphs(group->children[0].TextFrame)[0], "Group member A");
    EXPECT_EQ(Paragraphs(group->children[1].TextFrame)[0], "Group member B");

    // 4: a link; pictures by description, by title, by neither.
    const SlideInfo& links = model.slides[3];
    const ShapeInfo* link = Named(links.Shapes, "Link");
    ASSERT_NE(link, nullptr);
    bool linked = false;
    for (const TextRunInfo& run : link->TextFrame.paragraphs.at(0).runs) {
        if (run.Text == "the example site") {
            EXPECT_EQ(run.link, "https://example.com/lumivane?page=1&view=full");
            linked = true;
        }
    }
    EXPECT_TRUE(linked);
    const ShapeInfo* red = Named(links.Shapes, "Picture 1");
    const ShapeInfo* blue = Named(links.Shapes, "Picture 2");
    const ShapeInfo* grey = Named(links.Shapes, "Picture 3");
    ASSERT_TRUE(red && blue && grey);
    EXPECT_EQ(red->AlternativeText, "A red square");
    EXPECT_EQ(blue->AlternativeText, "");
    EXPECT_EQ(blue->Title, odp ? "A blue square" : "");
    EXPECT_EQ(grey->AlternativeText + grey->Title, "");

    // 5: Hebrew from right to left, Chinese; each run's language from its script's locale.
    const SlideInfo& scripts = model.slides[4];
    const ShapeInfo* hebrew = Named(scripts.Shapes, "Hebrew");
    const ShapeInfo* chinese = Named(scripts.Shapes, "Chinese");
    ASSERT_TRUE(hebrew && chinese);
    EXPECT_EQ(hebrew->TextFrame.paragraphs.at(0).runs.at(0).LanguageID, 1037);
    EXPECT_EQ(hebrew->TextFrame.paragraphs.at(0).ParagraphFormat.TextDirection, odp ? 2 : 1);
    EXPECT_EQ(chinese->TextFrame.paragraphs.at(0).runs.at(0).LanguageID, 2052);
}

class DeckTextLibreOfficeTest : public testing::TestWithParam<const char*> {};

TEST_P(DeckTextLibreOfficeTest, TheLightReadGivesTheTextWithoutLayout) {
    const std::string name = GetParam();
    PresentationModel model = ReadText(DeckPath(name));
    ExpectTranscriptDeck(model, name.find(".odp") != std::string::npos);
    // Only the text: no layout was taken, no font registered.
    for (const SlideInfo& slide : model.slides) {
        for (const ShapeInfo& shape : slide.Shapes) {
            for (const ParagraphInfo& paragraph : shape.TextFrame.paragraphs) {
                for (const TextRunInfo& run : paragraph.runs)
                    EXPECT_TRUE(run.advances.empty() && run.baseline == 0) << run.Text;
            }
        }
    }
    EXPECT_TRUE(model.fonts.empty());
}

INSTANTIATE_TEST_SUITE_P(Decks, DeckTextLibreOfficeTest,
                         testing::Values("transcript.pptx", "transcript.odp"));

TEST(DeckTextAnalysisTest, TheAnalysisReadsTheSameTextNotesIncluded) {
    auto reports = ReportLog::Install();
    PresentationModel model;
    InitFallbackFonts(model);
    ProgressLog progress;
    JobTempFolder temp;
    PresentationAnalyzer analyzer(office::LibreOfficeFactory(), progress.Callback(), temp);
    ASSERT_EQ(analyzer.Analyze(DeckPath("transcript.odp"), model), 1);
    ExpectTranscriptDeck(model, true);
    // The notes are read for their text only: none of it is drawn, so none is registered.
    for (const FontUsage& font : model.fonts)
        EXPECT_EQ(font.text.find("Guten Morgen"), std::string::npos) << font.face;
}

}  // namespace
}  // namespace lv::test
