// The text as LibreOffice lays it out, read into the snapshot (lines, baselines, advances,
// angles, labels, links) from the project's text-layout deck (scripts/fixture_textlayout.py),
// inside the office and by remote calls, with positions checked against the office's own
// PDF of the slides as poppler reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "PdfText.h"
#include "TestEnvironment.h"
#include "office/LibreOfficeApplication.h"
#include "office/Presentation.h"
#include "office/libreoffice/reader/DrawnText.h"

namespace lv::office {
namespace {

using snapshot::ParagraphRecord;
using snapshot::RunRecord;
using snapshot::ShapeRecord;

constexpr char kLink[] = "https://example.org/docs?page=2";
constexpr double kPixel = 0.75;  // one pixel at 96 dpi, in points

std::string Fixture(const std::string& name) {
    return test::SourceDir() + "/tests/fixtures/decks/" + name;
}

const ShapeRecord* Named(const std::vector<ShapeRecord>& shapes, const std::string& name) {
    for (const auto& shape : shapes) {
        if (shape.name == name)
            return &shape;
        if (const auto* found = Named(shape.groupItems, name))
            return found;
    }
    return nullptr;
}

// Where a word's first character was laid out: the run holding it, its x and baseline.
struct Placed {
    const RunRecord* run = nullptr;
    double x = 0, baseline = 0;
    double size = 0;  // the font's size, where it is known
};

std::optional<Placed> FindWord(const std::vector<ShapeRecord>& shapes, const std::string& word) {
    for (const auto& shape : shapes) {
        if (auto found = FindWord(shape.groupItems, word))
            return found;
        for (const auto& paragraph : shape.textFrame.paragraphs) {
            const size_t byte = paragraph.text.find(word);
            if (byte == std::string::npos)
                continue;
            const int32_t at =
                paragraph.start +
                static_cast<int32_t>(reader::ToUtf16(paragraph.text.substr(0, byte)).size());
            for (const auto& run : paragraph.runs) {
                if (at < run.start || at >= run.start + run.length)
                    continue;
                Placed placed{&run, run.boundLeft, run.baseline};
                for (int32_t i = 0;
                     i < at - run.start && i < static_cast<int32_t>(run.advances.size()); ++i)
                    placed.x += run.advances[static_cast<size_t>(i)];
                return placed;
            }
        }
    }
    return std::nullopt;
}

// The same from the office's PDF of the slide: poppler's boxes have no baseline but
// put it 0.35 of their 1.3 em height above their bottom.
std::optional<Placed> FindWord(const std::vector<test::PdfCharacter>& characters,
                               const std::string& word) {
    std::string text;
    std::vector<size_t> owner;
    for (size_t i = 0; i < characters.size(); ++i) {
        text += characters[i].text;
        owner.resize(text.size(), i);
    }
    const size_t byte = text.find(word);
    if (byte == std::string::npos)
        return std::nullopt;
    const auto& c = characters[owner[byte]];
    return Placed{nullptr, c.left, c.bottom - (c.bottom - c.top) * 0.35 / 1.3,
                  (c.bottom - c.top) / 1.3};
}

class TextLayoutLibreOfficeTest : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        office_ = LibreOfficeApplication::Start().release();
        LibreOfficeOptions remote;
        remote.readerComponent = "/nonexistent/lumivane-reader.component";
        remote_ = LibreOfficeApplication::Start(remote).release();
    }
    static void TearDownTestSuite() {
        delete office_;
        delete remote_;
        office_ = remote_ = nullptr;
    }
    void SetUp() override {
        presentation_ =
            office_->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
        model_ = presentation_->Model();
    }
    void TearDown() override { presentation_->Close(); }

    const std::vector<ShapeRecord>& Shapes(size_t slide) const {
        return model_->deck.slides.at(slide).shapes;
    }
    const ShapeRecord& Shape(size_t slide, const std::string& name) const {
        const ShapeRecord* shape = Named(Shapes(slide), name);
        if (!shape)
            throw std::runtime_error("no shape " + name);
        return *shape;
    }

    static LibreOfficeApplication* office_;
    static LibreOfficeApplication* remote_;
    std::unique_ptr<Presentation> presentation_;
    ModelPtr model_;
};

LibreOfficeApplication* TextLayoutLibreOfficeTest::office_ = nullptr;
LibreOfficeApplication* TextLayoutLibreOfficeTest::remote_ = nullptr;

void ForEachParagraph(const std::vector<ShapeRecord>& shapes,
                      const std::function<void(const ShapeRecord&, const ParagraphRecord&)>& f) {
    for (const auto& shape : shapes) {
        ForEachParagraph(shape.groupItems, f);
        for (const auto& paragraph : shape.textFrame.paragraphs)
            f(shape, paragraph);
    }
}

TEST_P(TextLayoutLibreOfficeTest, EveryRunHasABaselineAnAdvancePerCharacterAndItsLine) {
    for (const auto& warning : model_->deck.warnings)
        ADD_FAILURE() << warning;
    size_t runs = 0;
    for (size_t s = 0; s < model_->deck.slides.size(); ++s) {
        ForEachParagraph(Shapes(s), [&](const ShapeRecord& shape, const ParagraphRecord& p) {
            std::string text;
            int32_t line = 0, next = p.start;
            for (const auto& run : p.runs) {
                const std::string where =
                    "slide " + std::to_string(s + 1) + " " + shape.name + " \"" + run.text + "\"";
                EXPECT_GT(run.baseline, 0) << where;
                EXPECT_EQ(run.advances.size(), static_cast<size_t>(run.length)) << where;
                EXPECT_GE(run.line, line) << where;  // lines in order
                EXPECT_GT(run.boundHeight, 0) << where;
                EXPECT_EQ(run.start, next) << where;
                line = run.line;
                next = run.start + run.length;
                text += run.text;
                ++runs;
            }
            EXPECT_EQ(text, p.text);  // the runs still make up the paragraph
        });
    }
    EXPECT_GT(runs, 30u);
}

TEST_P(TextLayoutLibreOfficeTest, LineSpacingAndWrappingAreTheOffices) {
    // Each paragraph wraps once: the second line starts at "wrap".
    std::map<std::string, double> gap;
    for (const char* name : {"Single", "One and a half", "Fixed"}) {
        const auto& runs = Shape(0, name).textFrame.paragraphs.at(0).runs;
        ASSERT_GE(runs.size(), 2u) << name;
        EXPECT_EQ(runs.front().line, 0) << name;
        EXPECT_EQ(runs.back().line, 1) << name;
        EXPECT_EQ(runs.back().text.rfind("wrap", 0), 0u) << name;
        gap[name] = runs.back().baseline - runs.front().baseline;
    }
    EXPECT_NEAR(gap["One and a half"], 1.5 * gap["Single"], 0.5);
    EXPECT_NEAR(gap["Fixed"], 1200 * 72.0 / 2540, 0.5);  // 12 mm
    // A right-aligned line ends at the box's right edge less its margin; a justified
    // line's first line too.
    const auto& aligned = Shape(0, "Aligned");
    const double right = aligned.left + aligned.width - aligned.textFrame.marginRight;
    const auto& rightRun = aligned.textFrame.paragraphs.at(2).runs.back();
    EXPECT_NEAR(rightRun.boundLeft + rightRun.boundWidth, right, 1.0);
    const auto& justified = aligned.textFrame.paragraphs.at(3).runs;
    EXPECT_GE(justified.back().line, 1);
}

TEST_P(TextLayoutLibreOfficeTest, PositionsMatchTheOfficesPdf) {
    const std::string folder = test::MakeTempDir("pdf");
    presentation_->SaveAs(folder, ppSaveAsEMF, msoFalse);
    struct Case {
        size_t slide;
        const char* word;
    };
    const Case cases[] = {
        {0, "This"},  {0, "wrap"}, {0, "Centred"},   {0, "Right"}, {0, "spaces"}, {1, "Second"},
        {1, "Two,"},  {1, "onto"}, {1, "Apples"},    {2, "Value"}, {2, "Unit"},   {2, "holds"},
        {2, "Serif"}, {2, "docs"}, {2, "Кириллица"}, {2, "漢字"},  {2, "mixed"},
    };
    for (const Case& c : cases) {
        const auto pdf =
            test::PdfCharacters(folder + "/Slide" + std::to_string(c.slide + 1) + ".pdf");
        auto expected = FindWord(pdf, c.word);
        auto got = FindWord(Shapes(c.slide), c.word);
        ASSERT_TRUE(expected && got) << c.word;
        EXPECT_NEAR(got->x, expected->x, kPixel) << c.word;
        EXPECT_NEAR(got->baseline, expected->baseline, kPixel) << c.word;
    }
    // Labels: where the PDF draws "1." and "a)".
    const auto pdf = test::PdfCharacters(folder + "/Slide2.pdf");
    const auto& numbered = Shape(1, "Numbered").textFrame.paragraphs;
    const auto& lettered = Shape(1, "Lettered").textFrame.paragraphs;
    EXPECT_NEAR(numbered.at(0).labelLeft, FindWord(pdf, "1.")->x, kPixel);
    EXPECT_NEAR(numbered.at(0).labelBaseline, FindWord(pdf, "1.")->baseline, kPixel);
    // Its size too (poppler's box is 1.3 em high): the label's own, not the text's.
    EXPECT_NEAR(numbered.at(0).labelSize, FindWord(pdf, "1.")->size, 0.1);
    EXPECT_NEAR(lettered.at(1).labelLeft, FindWord(pdf, "b)")->x, kPixel);
}

// A shape that shrinks its text to fit draws it smaller than its font's size, and a
// superscript is drawn smaller: runs carry the size drawn, as the office's PDF has it.
TEST_P(TextLayoutLibreOfficeTest, ShrunkTextAndSuperscriptsKeepTheSizeDrawn) {
    const std::string folder = test::MakeTempDir("pdf");
    presentation_->SaveAs(folder, ppSaveAsEMF, msoFalse);
    const auto pdf = test::PdfCharacters(folder + "/Slide5.pdf");
    const auto& shrunk = Shape(4, "Shrunk").textFrame.paragraphs;
    ASSERT_EQ(shrunk.size(), 8u);
    for (const auto& p : shrunk) {
        ASSERT_FALSE(p.runs.empty());
        EXPECT_LT(p.runs[0].drawnSize, 0.9f * p.runs[0].font.size) << p.text;
        EXPECT_FLOAT_EQ(p.runs[0].drawnSize, shrunk[0].runs[0].drawnSize) << p.text;
    }
    for (const char* word : {"Line", "8"}) {
        auto expected = FindWord(pdf, word);
        auto got = FindWord(Shapes(4), word);
        ASSERT_TRUE(expected && got) << word;
        EXPECT_NEAR(got->x, expected->x, kPixel) << word;
        EXPECT_NEAR(got->baseline, expected->baseline, kPixel) << word;
        EXPECT_NEAR(got->run->drawnSize, expected->size, 0.2) << word;
    }
    const auto& formula = Shape(2, "Mixed").textFrame.paragraphs.at(1).runs;
    for (const auto& run : formula)
        EXPECT_NEAR(run.drawnSize, run.text == "2" ? 0.58 * 20 : 20, 0.3) << run.text;
}

TEST_P(TextLayoutLibreOfficeTest, LabelsAreReadWithTheirText) {
    const auto& bullets = Shape(1, "Bullets").textFrame.paragraphs;
    ASSERT_EQ(bullets.size(), 3u);
    for (const auto& p : bullets) {
        EXPECT_EQ(p.labelText, "\u2022") << p.text;
        EXPECT_GT(p.labelSize, 0) << p.text;
        EXPECT_LT(p.labelLeft, p.runs.at(0).boundLeft) << p.text;
    }
    EXPECT_GT(bullets[1].labelLeft, bullets[0].labelLeft);  // the second level is indented
    const auto& numbered = Shape(1, "Numbered").textFrame.paragraphs;
    const char* numbers[] = {"1.", "2.", "3."};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(numbered.at(i).labelText, numbers[i]);
    // The wrapped item keeps one label, on its first line.
    EXPECT_EQ(numbered.at(1).runs.back().line, 1);
    const auto& lettered = Shape(1, "Lettered").textFrame.paragraphs;
    EXPECT_EQ(lettered.at(0).labelText, "a)");
    EXPECT_EQ(lettered.at(1).labelText, "b)");
    for (const auto& p : Shape(0, "Single").textFrame.paragraphs)
        EXPECT_EQ(p.labelText, "");
}

TEST_P(TextLayoutLibreOfficeTest, TabsSuperscriptFontsAndLinks) {
    const auto& mixed = Shape(2, "Mixed").textFrame.paragraphs;
    // Tabs (a run of their own here): the tab takes the room up to the next column.
    const auto& tabbed = mixed.at(0).runs;
    const auto tab = std::find_if(tabbed.begin(), tabbed.end(),
                                  [](const RunRecord& r) { return r.text.back() == '\t'; });
    ASSERT_NE(tab, tabbed.end());
    ASSERT_NE(tab + 1, tabbed.end());
    EXPECT_GT(tab->advances.back(), 10.0f);
    EXPECT_NEAR(tab->boundLeft + tab->boundWidth, (tab + 1)->boundLeft, 0.05);
    EXPECT_EQ((tab + 1)->text.rfind("Value", 0), 0u);
    // A superscript stays on its line, above its baseline.
    const auto& formula = mixed.at(1).runs;
    const auto two = std::find_if(formula.begin(), formula.end(),
                                  [](const RunRecord& r) { return r.text == "2"; });
    ASSERT_NE(two, formula.end());
    EXPECT_EQ(two->line, 0);
    EXPECT_LT(two->baseline, formula.front().baseline - 3);
    EXPECT_LT(two->boundHeight, formula.front().boundHeight);
    // Two fonts on one line.
    const auto& fonts = mixed.at(2).runs;
    const auto serif = std::find_if(fonts.begin(), fonts.end(),
                                    [](const RunRecord& r) { return r.text == "Serif"; });
    ASSERT_NE(serif, fonts.end());
    EXPECT_NE(serif->font.name, fonts.front().font.name);
    EXPECT_EQ(serif->line, 0);
    EXPECT_FLOAT_EQ(serif->baseline, fonts.front().baseline);
    // The link's address is on the runs of its field, and only there.
    for (const auto& run : mixed.at(3).runs) {
        EXPECT_EQ(run.url, run.text == "the docs" ? kLink : "") << run.text;
        EXPECT_EQ(run.field, run.text == "the docs" ? -1 : 0) << run.text;
    }
    // Cyrillic and CJK: every character placed, left to right on one line.
    const auto& scripts = mixed.at(4).runs;
    for (size_t i = 1; i < scripts.size(); ++i) {
        EXPECT_EQ(scripts[i].line, 0);
        EXPECT_NEAR(scripts[i].boundLeft, scripts[i - 1].boundLeft + scripts[i - 1].boundWidth, 0.5)
            << scripts[i].text;
    }
}

TEST_P(TextLayoutLibreOfficeTest, RotatedAndVerticalTextKeepTheirAngles) {
    const auto& rotated = Shape(3, "Rotated");
    const auto& turned = rotated.textFrame.paragraphs.at(0).runs;
    ASSERT_FALSE(turned.empty());
    // Turned 30 degrees counter-clockwise: -30 clockwise.
    EXPECT_NEAR(turned[0].angle, -30, 0.2);
    const auto& vertical = Shape(3, "Vertical").textFrame.paragraphs.at(0).runs;
    ASSERT_FALSE(vertical.empty());
    EXPECT_NEAR(vertical[0].angle, 90, 0.2);  // flowing down
    // Its origin lies in the shape's box (horizontally: text flows down at its right).
    const auto& box = Shape(3, "Vertical");
    EXPECT_GE(vertical[0].boundLeft, box.left);
    EXPECT_LE(vertical[0].boundLeft, box.left + box.width);
    EXPECT_GE(vertical[0].baseline, box.top);
}

TEST_P(TextLayoutLibreOfficeTest, MastersAreLaidOutToo) {
    // The master's slide number placeholder: its field drawn where the master shows it.
    bool found = false;
    ForEachParagraph(model_->deck.masters.at(0).shapes,
                     [&](const ShapeRecord& shape, const ParagraphRecord& p) {
                         if (shape.placeholderType != ppPlaceholderSlideNumber || p.runs.empty())
                             return;
                         found = true;
                         EXPECT_EQ(p.runs[0].field, -1);
                         EXPECT_GT(p.runs[0].baseline, shape.top);
                         EXPECT_LT(p.runs[0].baseline, shape.top + shape.height);
                     });
    EXPECT_TRUE(found);
}

TEST_P(TextLayoutLibreOfficeTest, RemoteCallsReadTheSameLayout) {
    auto presentation =
        remote_->Presentations()->Open(Fixture(GetParam()), msoTrue, msoFalse, msoFalse);
    ModelPtr remote = presentation->Model();
    for (size_t s = 0; s < model_->deck.slides.size(); ++s) {
        std::vector<const RunRecord*> mine, theirs;
        ForEachParagraph(Shapes(s), [&](const ShapeRecord&, const ParagraphRecord& p) {
            for (const auto& run : p.runs)
                mine.push_back(&run);
        });
        ForEachParagraph(remote->deck.slides.at(s).shapes,
                         [&](const ShapeRecord&, const ParagraphRecord& p) {
                             for (const auto& run : p.runs)
                                 theirs.push_back(&run);
                         });
        ASSERT_EQ(mine.size(), theirs.size()) << "slide " << s + 1;
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i]->text, theirs[i]->text);
            EXPECT_NEAR(mine[i]->baseline, theirs[i]->baseline, 0.01) << mine[i]->text;
            EXPECT_NEAR(mine[i]->boundLeft, theirs[i]->boundLeft, 0.01) << mine[i]->text;
            EXPECT_EQ(mine[i]->line, theirs[i]->line) << mine[i]->text;
        }
    }
    presentation->Close();
}

INSTANTIATE_TEST_SUITE_P(Decks, TextLayoutLibreOfficeTest,
                         testing::Values("textlayout.odp", "textlayout.pptx"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find(".odp") != std::string::npos
                                        ? std::string("odp")
                                        : std::string("pptx");
                         });

// Right-to-left text (scripts/fixture_righttoleft.py): Hebrew and Arabic runs are drawn
// from their right end, their characters where the office's PDF has them.
class RightToLeftLibreOfficeTest : public TextLayoutLibreOfficeTest {
protected:
    bool IsOdp() const { return std::string(GetParam()).find(".odp") != std::string::npos; }
};

TEST_P(RightToLeftLibreOfficeTest, RunsKnowTheirDirectionAndParagraphsTheirs) {
    // LibreOffice's OOXML export keeps the runs' scripts but drops the paragraphs' direction.
    struct Case {
        const char* shape;
        int32_t direction;  // the paragraph's in the .odp
        std::vector<int32_t> rightToLeft;
    };
    const Case cases[] = {
        {"Hebrew", 2, {-1}},
        // The spaces that end a wrapped line hang past its right end, drawn after it.
        {"Arabic", 2, {-1, 0, -1, 0, -1}},
        {"Latin", 1, {0, -1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto& paragraph = Shape(0, c.shape).textFrame.paragraphs.at(0);
        EXPECT_EQ(paragraph.format.textDirection, IsOdp() ? c.direction : 1);
        std::vector<int32_t> rightToLeft;
        for (const auto& run : paragraph.runs)
            rightToLeft.push_back(run.rightToLeft);
        EXPECT_EQ(rightToLeft, c.rightToLeft);
    }
    // The Arabic paragraph wraps onto three lines, in the text's order.
    std::vector<int32_t> lines;
    for (const auto& run : Shape(0, "Arabic").textFrame.paragraphs.at(0).runs)
        lines.push_back(run.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{0, 0, 1, 1, 2}));
}

// A word as poppler reads it from the PDF: a lam-alef ligature's letters come out in
// their drawn order, alef first.
std::string PdfSpelling(const std::string& word) {
    std::u16string text = reader::ToUtf16(word);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char16_t next = text[i + 1];
        if (text[i] == u'\u0644' &&
            (next == u'\u0622' || next == u'\u0623' || next == u'\u0625' || next == u'\u0627'))
            std::swap(text[i], text[i + 1]);
    }
    return reader::ToUtf8(text);
}

// Each word's ends, from its run's box and advances (a right-to-left run's first
// character ending at the box's right), where the office's PDF has the word.
TEST_P(RightToLeftLibreOfficeTest, WordsStandWhereThePdfHasThem) {
    const std::string folder = test::MakeTempDir("rtl-pdf");
    presentation_->SaveAs(folder, ppSaveAsEMF, msoFalse);
    const std::string pdf = folder + "/Slide1.pdf";
    size_t words = 0;
    ForEachParagraph(Shapes(0), [&](const ShapeRecord&, const ParagraphRecord& paragraph) {
        for (const auto& run : paragraph.runs) {
            const std::u16string text = reader::ToUtf16(run.text);
            ASSERT_EQ(run.advances.size(), text.size()) << run.text;
            size_t i = 0;
            while (i < text.size()) {
                if (text[i] == u' ') {
                    ++i;
                    continue;
                }
                size_t end = i;
                double before = 0, width = 0;
                for (size_t k = 0; k < i; ++k)
                    before += run.advances[k];
                while (end < text.size() && text[end] != u' ')
                    width += run.advances[end++];
                const double left = run.rightToLeft
                                        ? run.boundLeft + run.boundWidth - before - width
                                        : run.boundLeft + before;
                const std::string word = reader::ToUtf8(text.substr(i, end - i));
                i = end;
                ++words;
                bool placed = false;
                std::string seen;
                for (const auto& box : test::PdfFind(pdf, PdfSpelling(word))) {
                    if (run.baseline < box.top || run.baseline > box.bottom)
                        continue;  // the same word on another line
                    placed = placed || (std::fabs(box.left - left) <= kPixel &&
                                        std::fabs(box.right - (left + width)) <= kPixel);
                    seen += " " + std::to_string(box.left) + ".." + std::to_string(box.right);
                }
                EXPECT_TRUE(placed)
                    << word << " at " << left << ".." << left + width << ", in the PDF at" << seen;
            }
        }
    });
    EXPECT_GE(words, 20u);
}

INSTANTIATE_TEST_SUITE_P(Decks, RightToLeftLibreOfficeTest,
                         testing::Values("righttoleft.odp", "righttoleft.pptx"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find(".odp") != std::string::npos
                                        ? std::string("odp")
                                        : std::string("pptx");
                         });

}  // namespace
}  // namespace lv::office
