// Matching drawn text records back to paragraphs: lines, baselines, advances, labels,
// tabs, portions drawn together or apart, fields, rotation, and text that belongs to no
// paragraph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "office/libreoffice/reader/DrawnText.h"

namespace {

using namespace lv::office;
using reader::FontMeasure;
using reader::MatchDrawnText;

constexpr double kPt = 72.0 / 2540.0;

// Every font: ascent 0.9, descent 0.2, each character half an em wide.
class FixedFonts : public FontMeasure {
public:
    Metric Measure(const std::u16string&, int32_t, bool) override { return {0.9, 0.2}; }
    double Advance(const std::u16string&, int32_t, bool, char16_t) override { return 0.5; }
};

// A paragraph of these runs (text, field or not).
snapshot::ParagraphRecord Paragraph(int32_t start, std::vector<std::pair<std::string, bool>> runs) {
    snapshot::ParagraphRecord paragraph;
    paragraph.start = start;
    int32_t at = start;
    for (auto& [text, field] : runs) {
        snapshot::RunRecord run;
        run.text = text;
        run.start = at;
        run.length = static_cast<int32_t>(reader::ToUtf16(text).size());
        run.field = field ? -1 : 0;
        at += run.length;
        paragraph.text += text;
        paragraph.runs.push_back(run);
    }
    paragraph.length = at - start;
    return paragraph;
}

// The paragraphs of `shape` with a visible bullet (only they have labels).
snapshot::ShapeRecord Listed(snapshot::ShapeRecord shape) {
    for (auto& paragraph : shape.textFrame.paragraphs)
        paragraph.format.bullet.visible = -1;
    return shape;
}

// A shape covering the page (records are matched only to shapes near them).
snapshot::ShapeRecord Shape(std::vector<snapshot::ParagraphRecord> paragraphs) {
    snapshot::ShapeRecord shape;
    shape.width = 720;
    shape.height = 540;
    shape.hasTextFrame = -1;
    shape.textFrame.paragraphs = std::move(paragraphs);
    return shape;
}

// A record at (x, y) in 1/100 mm with an em of 1000, its advances `each` wide (the last
// one wrong, as the office writes it).
emf::TextRecord Drawn(const std::u16string& text, double x, double y, double each = 400,
                      double height = 1000) {
    emf::TextRecord record;
    record.text = text;
    record.x = x;
    record.y = y;
    record.height = height;
    record.face = u"Liberation Sans";
    record.advances.assign(text.size(), each);
    if (!text.empty())
        record.advances.back() = 9999;
    record.align = emf::kAlignBaseline;
    return record;
}

TEST(DrawnText, CutsRunsAtLineEndsWithBaselinesAdvancesAndBoxes) {
    std::vector<snapshot::ShapeRecord> shapes = {
        Shape({Paragraph(1, {{"Hello world again", false}})})};
    FixedFonts fonts;
    MatchDrawnText({Drawn(u"Hello world ", 1000, 2000), Drawn(u"again", 1000, 3200)}, shapes,
                   fonts);
    const auto& runs = shapes[0].textFrame.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Hello world ");
    EXPECT_EQ(runs[0].start, 1);
    EXPECT_EQ(runs[0].length, 12);
    EXPECT_EQ(runs[0].line, 0);
    EXPECT_EQ(runs[1].text, "again");
    EXPECT_EQ(runs[1].start, 13);
    EXPECT_EQ(runs[1].line, 1);
    EXPECT_NEAR(runs[1].baseline, 3200 * kPt, 1e-3);
    EXPECT_NEAR(runs[1].boundLeft, 1000 * kPt, 1e-3);
    EXPECT_NEAR(runs[1].boundTop, (3200 - 900) * kPt, 1e-3);
    EXPECT_NEAR(runs[1].boundHeight, 1100 * kPt, 1e-3);
    ASSERT_EQ(runs[0].advances.size(), 12u);
    ASSERT_EQ(runs[1].advances.size(), 5u);
    EXPECT_NEAR(runs[0].advances[0], 400 * kPt, 1e-3);
    // The last character's advance comes from the font at a line's end.
    EXPECT_NEAR(runs[0].advances[11], 500 * kPt, 1e-3);
    EXPECT_NEAR(runs[1].advances[4], 500 * kPt, 1e-3);
    EXPECT_NEAR(runs[1].boundWidth, (4 * 400 + 500) * kPt, 1e-3);
}

TEST(DrawnText, PortionsDrawnTogetherOrApartBecomeOneRunPerPortionAndPiece) {
    // "ab" and "cd" drawn in one record; "ef" drawn right after it, a superscript "2"
    // above the line, and " g" back on it: one line.
    std::vector<snapshot::ShapeRecord> shapes = {
        Shape({Paragraph(5, {{"ab", false}, {"cdef", false}, {"2", false}, {" g", false}})})};
    FixedFonts fonts;
    auto superscript = Drawn(u"2", 3500, 1750, 300, 580);
    MatchDrawnText({Drawn(u"abcd", 1000, 2000), Drawn(u"ef", 3000, 2000), superscript,
                    Drawn(u" g", 3800, 2000)},
                   shapes, fonts);
    const auto& runs = shapes[0].textFrame.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 5u);
    const char* texts[] = {"ab", "cd", "ef", "2", " g"};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, texts[i]);
        EXPECT_EQ(runs[i].line, 0) << i;
    }
    EXPECT_EQ(runs[1].start, 7);
    EXPECT_NEAR(runs[1].boundLeft, 1800 * kPt, 1e-3);  // after "ab"
    // "abcd" continues with "ef" right after it: its last advance reaches there.
    EXPECT_NEAR(runs[1].advances[1], (3000 - 1000 - 3 * 400) * kPt, 1e-3);
    EXPECT_NEAR(runs[3].baseline, 1750 * kPt, 1e-3);
    // Each run keeps the size it is drawn at: the superscript its own smaller one.
    EXPECT_NEAR(runs[2].drawnSize, 1000 * kPt, 1e-3);
    EXPECT_NEAR(runs[3].drawnSize, 580 * kPt, 1e-3);
}

TEST(DrawnText, ATabReachesTheNextDrawnTextAndABreakStartsALine) {
    std::vector<snapshot::ShapeRecord> shapes = {Shape({Paragraph(1, {{"A\tB\nC", false}})})};
    FixedFonts fonts;
    MatchDrawnText({Drawn(u"A", 1000, 2000), Drawn(u"B", 3000, 2000), Drawn(u"C", 1000, 2010)},
                   shapes, fonts);
    const auto& runs = shapes[0].textFrame.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "A\t");
    ASSERT_EQ(runs[0].advances.size(), 2u);
    EXPECT_NEAR(runs[0].advances[1], (3000 - 1000 - 500) * kPt, 1e-3);
    EXPECT_EQ(runs[1].text, "B\n");
    EXPECT_EQ(runs[1].line, 0);
    EXPECT_NEAR(runs[1].advances[1], 0, 1e-6);  // a break takes no room
    EXPECT_EQ(runs[2].line, 1);  // after the break, even on a baseline that barely moved
}

TEST(DrawnText, LabelsAreTakenWithTheirTextPositionAndFont) {
    std::vector<snapshot::ShapeRecord> shapes = {
        Listed(Shape({Paragraph(1, {{"One", false}}), Paragraph(5, {{"Two", false}}),
                      Paragraph(9, {{"Three", false}})}))};
    FixedFonts fonts;
    auto bullet = Drawn(u"\uF0B7", 400, 1950, 300, 600);
    bullet.face = u"Symbol";
    MatchDrawnText(
        {bullet, Drawn(u"One", 1000, 2000), Drawn(u"2.", 300, 3000), Drawn(u"Two", 1000, 3000),
         Drawn(u"a)", 5000, 4000), Drawn(u"Three", 1000, 4000)},
        shapes, fonts);
    const auto& paragraphs = shapes[0].textFrame.paragraphs;
    EXPECT_EQ(paragraphs[0].labelText, "\u2022");
    EXPECT_EQ(paragraphs[0].labelFont, "Symbol");
    EXPECT_NEAR(paragraphs[0].labelSize, 600 * kPt, 1e-3);
    EXPECT_NEAR(paragraphs[0].labelLeft, 400 * kPt, 1e-3);
    EXPECT_NEAR(paragraphs[0].labelBaseline, 1950 * kPt, 1e-3);
    EXPECT_NEAR(paragraphs[0].labelTop, (1950 - 0.9 * 600) * kPt, 1e-3);
    EXPECT_EQ(paragraphs[0].runs[0].text, "One");
    EXPECT_EQ(paragraphs[1].labelText, "2.");
    EXPECT_EQ(paragraphs[1].runs[0].line, 0);
    // Right of its line's start, "a)" is no label: it matches nothing and is left out.
    EXPECT_EQ(paragraphs[2].labelText, "");
    EXPECT_NEAR(paragraphs[2].runs[0].baseline, 4000 * kPt, 1e-3);
}

TEST(DrawnText, LabelsCarryTheFaceAndStyleTheOfficeDrewThemIn) {
    struct Case {
        std::u16string text, face;
        int32_t weight;
        bool italic;
        std::string expectedText, expectedFace;
        int32_t expectedBold, expectedItalic;
    };
    const Case cases[] = {
        // The Symbol face's font holds its own codes.
        {u"\uF0B7", u"Symbol", 400, false, "\u2022", "Symbol", 0, 0},
        // Picture fonts' codes are drawn with the office's symbol font; Wingdings and
        // Monotype Sorts bullets as the private characters the office recodes them to
        // (the round one sits higher than U+25CF), other codes as Unicode look-alikes.
        {u"\uF06C", u"Wingdings", 400, false, "\uE437", "OpenSymbol", 0, 0},
        {u"\uF0FC", u"wingdings", 400, false, "\uE4C2", "OpenSymbol", 0, 0},
        {u"\uF06C", u"Monotype Sorts", 400, false, "\uE226", "OpenSymbol", 0, 0},
        {u"\uF06C", u"Wingdings 2", 400, false, "\u25CF", "OpenSymbol", 0, 0},
        {u"\uF04A", u"Wingdings", 400, false, "\u2022", "OpenSymbol", 0, 0},
        {u"\uF0B7", u"StarSymbol", 400, false, "\u2022", "OpenSymbol", 0, 0},
        // Unicode in a picture font, and numbers, stay in their face.
        {u"\u25CF", u"Wingdings", 400, false, "\u25CF", "Wingdings", 0, 0},
        {u"1.", u"Arial", 700, true, "1.", "Arial", -1, -1},
        {u"2.", u"Arial", 500, false, "2.", "Arial", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedText + " " + c.expectedFace);
        std::vector<snapshot::ShapeRecord> shapes = {
            Listed(Shape({Paragraph(1, {{"One", false}})}))};
        FixedFonts fonts;
        auto label = Drawn(c.text, 400, 1950, 300, 600);
        label.face = c.face;
        label.weight = c.weight;
        label.italic = c.italic;
        MatchDrawnText({label, Drawn(u"One", 1000, 2000)}, shapes, fonts);
        const auto& p = shapes[0].textFrame.paragraphs[0];
        EXPECT_EQ(p.labelText, c.expectedText);
        EXPECT_EQ(p.labelFont, c.expectedFace);
        EXPECT_EQ(p.labelBold, c.expectedBold);
        EXPECT_EQ(p.labelItalic, c.expectedItalic);
    }
}

TEST(DrawnText, ABulletIsNoFieldOfTheNextShape) {
    // The last item's bullet is drawn before a slide number shape: it is the item's label,
    // and the number is the field's.
    std::vector<snapshot::ShapeRecord> shapes = {
        Listed(Shape({Paragraph(1, {{"First", false}}), Paragraph(7, {{"Last", false}})})),
        Shape({Paragraph(1, {{"<number>", true}})})};
    FixedFonts fonts;
    MatchDrawnText(
        {Drawn(u"\u2022", 300, 2000), Drawn(u"First", 1000, 2000), Drawn(u"\u2022", 300, 3000),
         Drawn(u"Last", 1000, 3000), Drawn(u"7", 9000, 9000)},
        shapes, fonts);
    const auto& list = shapes[0].textFrame.paragraphs;
    EXPECT_EQ(list[1].labelText, "\u2022");
    EXPECT_NEAR(list[1].runs[0].baseline, 3000 * kPt, 1e-3);
    EXPECT_NEAR(shapes[1].textFrame.paragraphs[0].runs[0].boundLeft, 9000 * kPt, 1e-3);
}

TEST(DrawnText, BulletsThatLookLikeTextAreLabels) {
    // A Courier "o" bullet before "overview", a Wingdings U+F06C (drawn "l" in the symbol
    // font) before "Library"; and a one-letter last line "a" that is no label of the next
    // paragraph.
    std::vector<snapshot::ShapeRecord> shapes = {
        Listed(Shape({Paragraph(1, {{"overview", false}}), Paragraph(10, {{"Library", false}}),
                      Paragraph(18, {{"Ends in a", false}}), Paragraph(28, {{"Next", false}})}))};
    FixedFonts fonts;
    MatchDrawnText(
        {Drawn(u"o", 300, 2000), Drawn(u"overview", 1000, 2000), Drawn(u"\uF06C", 300, 3000),
         Drawn(u"Library", 1000, 3000), Drawn(u"Ends in ", 1000, 4000), Drawn(u"a", 1000, 5000),
         Drawn(u"Next", 1000, 6200)},
        shapes, fonts);
    const auto& p = shapes[0].textFrame.paragraphs;
    EXPECT_EQ(p[0].labelText, "o");
    EXPECT_EQ(p[0].runs[0].text, "overview");
    EXPECT_NEAR(p[0].runs[0].boundLeft, 1000 * kPt, 1e-3);
    EXPECT_NE(p[1].labelText, "");
    EXPECT_NEAR(p[1].runs[0].boundLeft, 1000 * kPt, 1e-3);
    ASSERT_EQ(p[2].runs.size(), 2u);
    EXPECT_EQ(p[2].runs[1].line, 1);
    EXPECT_EQ(p[3].labelText, "");
    EXPECT_NEAR(p[3].runs[0].baseline, 6200 * kPt, 1e-3);
}

TEST(DrawnText, SameTextInShapesSideBySideIsNoLabel) {
    std::vector<snapshot::ShapeRecord> shapes = {Listed(Shape({Paragraph(1, {{"Same", false}})})),
                                                 Listed(Shape({Paragraph(1, {{"Same", false}})}))};
    FixedFonts fonts;
    MatchDrawnText({Drawn(u"Same", 1000, 2000), Drawn(u"Same", 15000, 2100)}, shapes, fonts);
    EXPECT_EQ(shapes[0].textFrame.paragraphs[0].labelText, "");
    EXPECT_NEAR(shapes[0].textFrame.paragraphs[0].runs[0].boundLeft, 1000 * kPt, 1e-3);
    EXPECT_NEAR(shapes[1].textFrame.paragraphs[0].runs[0].boundLeft, 15000 * kPt, 1e-3);
}

TEST(DrawnText, AStrayRecordDoesNotJumpToAShapeFarAway) {
    // A character drawn at the top left (text laid out where no paragraph expects it)
    // must not pass over "Middle" to "Joy", a shape at the bottom right that starts with it.
    std::vector<snapshot::ShapeRecord> shapes = {Shape({Paragraph(1, {{"Top", false}})}),
                                                 Shape({Paragraph(1, {{"Middle", false}})}),
                                                 Shape({Paragraph(1, {{"Joy", false}})})};
    shapes[0].width = shapes[1].width = shapes[2].width = 100;
    shapes[0].height = shapes[1].height = shapes[2].height = 40;
    shapes[1].top = 250;
    shapes[2].left = 600;
    shapes[2].top = 480;
    FixedFonts fonts;
    const double mm = 2540.0 / 72;  // 1/100 mm per point
    MatchDrawnText({Drawn(u"Top", 10 * mm, 30 * mm), Drawn(u"J", 10 * mm, 60 * mm),
                    Drawn(u"Middle", 10 * mm, 280 * mm), Drawn(u"Joy", 610 * mm, 510 * mm)},
                   shapes, fonts);
    EXPECT_NEAR(shapes[1].textFrame.paragraphs[0].runs[0].baseline, 280, 1e-3);
    EXPECT_NEAR(shapes[2].textFrame.paragraphs[0].runs[0].baseline, 510, 1e-3);
}

TEST(DrawnText, FieldsUndrawnParagraphsAndForeignTextAreHandled) {
    // A slide number field whose text the office shows as "<number>", a paragraph that
    // was not drawn, chart text belonging to no paragraph, and a second shape.
    std::vector<snapshot::ShapeRecord> shapes = {
        Shape({Paragraph(1, {{"Page ", false}, {"<number>", true}}),
               Paragraph(15, {{"hidden", false}})}),
        Shape({Paragraph(1, {{"Next shape", false}})})};
    FixedFonts fonts;
    MatchDrawnText({Drawn(u"Page ", 1000, 2000), Drawn(u"12", 3000, 2000),
                    Drawn(u"Q1 sales", 8000, 8000), Drawn(u"NEXT SHAPE", 1000, 9000)},
                   shapes, fonts);
    const auto& first = shapes[0].textFrame.paragraphs;
    ASSERT_EQ(first[0].runs.size(), 2u);
    EXPECT_EQ(first[0].runs[1].text, "<number>");
    EXPECT_EQ(first[0].runs[1].field, -1);
    EXPECT_NEAR(first[0].runs[1].boundLeft, 3000 * kPt, 1e-3);
    EXPECT_EQ(first[0].runs[1].advances.size(), 8u);
    ASSERT_EQ(first[1].runs.size(), 1u);
    EXPECT_EQ(first[1].runs[0].baseline, 0.0f);  // not drawn: no layout
    EXPECT_TRUE(first[1].runs[0].advances.empty());
    const auto& next = shapes[1].textFrame.paragraphs[0].runs;
    ASSERT_EQ(next.size(), 1u);  // drawn upper case: matched all the same
    EXPECT_NEAR(next[0].baseline, 9000 * kPt, 1e-3);
}

TEST(DrawnText, RotatedTextKeepsItsOriginAndAngleAndGroupsAreWalked) {
    snapshot::ShapeRecord group;
    group.groupItems = {Shape({Paragraph(1, {{"Turned text", false}})})};
    std::vector<snapshot::ShapeRecord> shapes = {group};
    FixedFonts fonts;
    auto turned = Drawn(u"Turned ", 1000, 5000);
    turned.angle = 30;
    // The second piece continues along the 30 degree baseline.
    auto rest = Drawn(u"text", 1000 + 2800 * 0.8660254, 5000 - 2800 * 0.5);
    rest.angle = 30;
    MatchDrawnText({turned, rest}, shapes, fonts);
    const auto& runs = shapes[0].groupItems[0].textFrame.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].angle, -30.0f);  // clockwise
    EXPECT_EQ(runs[1].line, 0);
    EXPECT_NEAR(runs[0].advances[6], (2800 - 6 * 400) * kPt, 1e-2);
    EXPECT_NEAR(runs[1].boundLeft, (1000 + 2800 * 0.8660254) * kPt, 1e-3);
}

TEST(DrawnText, Utf8AndUtf16RoundTrip) {
    const std::string text = "Aé漢\xF0\x9F\x98\x80";
    EXPECT_EQ(reader::ToUtf16(text), u"Aé漢\U0001F600");
    EXPECT_EQ(reader::ToUtf8(reader::ToUtf16(text)), text);
    EXPECT_EQ(reader::ToUtf16("\xC3"), u"\uFFFD");                         // cut short
    EXPECT_EQ(reader::ToUtf8(std::u16string(1, 0xD800)), "\xEF\xBF\xBD");  // unpaired
}

// A record drawn from right to left has its origin at its left end: the text's first
// characters lie at its right. Runs cut from it keep their advances in the text's order.
TEST(DrawnText, RightToLeftRecordsPlaceTheirRunsFromTheRight) {
    // "אבג" then a field "דה", drawn as one record; then "ab" drawn left to right.
    std::vector<snapshot::ShapeRecord> shapes = {
        Shape({Paragraph(1, {{"\xD7\x90\xD7\x91\xD7\x92", false}, {"\xD7\x93\xD7\x94", true}}),
               Paragraph(7, {{"ab", false}})})};
    emf::TextRecord hebrew = Drawn(u"\u05D0\u05D1\u05D2\u05D3\u05D4", 1000, 2000);
    hebrew.align = emf::kAlignBaseline | emf::kAlignRtlReading;
    FixedFonts fonts;
    MatchDrawnText({hebrew, Drawn(u"ab", 1000, 4000)}, shapes, fonts);
    struct Case {
        size_t paragraph, run;
        double left, width;  // 1/100 mm
        int32_t rightToLeft;
    };
    // Advances 400, the last one the font's 500: the record is 2100 wide.
    const Case cases[] = {
        {0, 0, 1900, 1200, -1},
        {0, 1, 1000, 900, -1},
        {1, 0, 1000, 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paragraph) + "/" + std::to_string(c.run));
        const auto& paragraph = shapes[0].textFrame.paragraphs[c.paragraph];
        ASSERT_GT(paragraph.runs.size(), c.run);
        const auto& run = paragraph.runs[c.run];
        EXPECT_NEAR(run.boundLeft, c.left * kPt, 1e-3);
        EXPECT_NEAR(run.boundWidth, c.width * kPt, 1e-3);
        EXPECT_EQ(run.rightToLeft, c.rightToLeft);
    }
    EXPECT_NEAR(shapes[0].textFrame.paragraphs[0].runs[1].advances.back(), 500 * kPt, 1e-3);
}

// The last advance of a right-to-left record the office writes wrong comes from the
// character as it is drawn: an Arabic letter in its joined form (a word drawn in two
// parts, two colours, joins across them), an alef in the lam-alef ligature with none.
TEST(DrawnText, ArabicRecordsEndWithTheAdvanceOfTheJoinedForm) {
    // Half an em for every character; teh's medial form a fifth, its final form 0.3.
    class JoinedFonts : public FixedFonts {
    public:
        double Advance(const std::u16string&, int32_t, bool, char16_t c) override {
            return c == 0xFE98 ? 0.2 : c == 0xFE96 ? 0.3 : 0.5;
        }
    };
    // "كت" then "اب" drawn apart on one line; "لا" alone; "ب" then "ت" drawn apart.
    std::vector<snapshot::ShapeRecord> shapes = {
        Shape({Paragraph(1, {{"\xD9\x83\xD8\xAA", false}, {"\xD8\xA7\xD8\xA8", false}}),
               Paragraph(6, {{"\xD9\x84\xD8\xA7", false}}),
               Paragraph(9, {{"\xD8\xA8", false}, {"\xD8\xAA", false}})})};
    std::vector<emf::TextRecord> records = {
        Drawn(u"\u0643\u062A", 3000, 2000), Drawn(u"\u0627\u0628", 1000, 2000),
        Drawn(u"\u0644\u0627", 1000, 4000), Drawn(u"\u0628", 3000, 6000),
        Drawn(u"\u062A", 1000, 6000)};
    for (emf::TextRecord& record : records)
        record.align = emf::kAlignBaseline | emf::kAlignRtlReading;
    JoinedFonts fonts;
    MatchDrawnText(records, shapes, fonts);
    struct Case {
        size_t paragraph, run;
        double last, width;  // 1/100 mm
    };
    const Case cases[] = {
        {0, 0, 200, 600},  // kaf 400, teh's medial form joined to the alef drawn apart
        {0, 1, 500, 900},  // beh after alef stands alone: the letter's own advance
        {1, 0, 0, 400},    // the alef in lam's ligature
        {2, 0, 500, 500},  // beh's initial form: the letter's own here
        {2, 1, 300, 300},  // teh's final form, joined to the beh drawn apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.paragraph) + "/" + std::to_string(c.run));
        const auto& runs = shapes[0].textFrame.paragraphs[c.paragraph].runs;
        ASSERT_GT(runs.size(), c.run);
        EXPECT_NEAR(runs[c.run].advances.back(), c.last * kPt, 1e-3);
        EXPECT_NEAR(runs[c.run].boundWidth, c.width * kPt, 1e-3);
    }
    EXPECT_EQ(shapes[0].textFrame.paragraphs[1].runs.size(), 1u);
}
}  // namespace
