// Text frames composed into layer entries: orders, substeps, placement at the layout's
// positions, fonts, and links.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "SwfReader.h"
#include "compose/ComposeTextFrame.h"
#include "compose/LinkAddress.h"
#include "compose/ParagraphSubsteps.h"
#include "compose/SpreadLigatures.h"
#include "compose/TextDecoration.h"
#include "compose/TextFontLookup.h"
#include "compose/VisualOrder.h"
#include "platform/Report.h"
#include "swf/Button.h"
#include "swf/Movie.h"
#include "swf/Shape.h"
#include "swf/Tags.h"
#include "swf/Text.h"

namespace lv {
namespace {

class Recorder : public ReportSink {
public:
    void Show(ReportKind kind, const std::string& text, const std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (kind == ReportKind::Warning)
            warnings.push_back(text);
    }
    std::vector<std::string> warnings;

private:
    std::mutex mutex_;
};

void U16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A captured font of empty glyphs for `codes`, every advance 500 of 1024, ascent 900.
std::shared_ptr<const swf::Font> MakeFont(std::u16string codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::vector<uint8_t> f = {'f', 'd', 'b', ' ', 0x84, 0, 1, 'F'};
    size_t n = codes.size();
    U16(f, static_cast<uint32_t>(n));
    for (size_t i = 0; i <= n; ++i)
        U16(f, static_cast<uint32_t>(2 * n + 2 + 4 * i));
    for (size_t i = 0; i < n; ++i)
        f.insert(f.end(), {0x10, 0x14, 0x24, 0x00});
    for (char16_t c : codes)
        U16(f, c);
    U16(f, 900);
    U16(f, 200);
    U16(f, 30);
    for (size_t i = 0; i < n; ++i)
        U16(f, 500);
    for (size_t i = 0; i < n; ++i)
        f.insert(f.end(), {0x63, 0x00, 0x20, 0x04, 0x00, 0x20, 0x00});
    U16(f, 0);
    std::string error;
    std::shared_ptr<const swf::Font> font = swf::Font::FromDefinition(f, &error);
    EXPECT_TRUE(font) << error;
    return font;
}

const std::u16string kLatin =
    u" .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\u2022";

FontUsage Usage(const std::string& face, int bold, int italic,
                std::shared_ptr<const swf::Font> font) {
    FontUsage usage;
    usage.face = face;
    usage.bold = bold;
    usage.italic = italic;
    usage.fontHandle = std::move(font);
    return usage;
}

// A deck whose text is in Arial (regular and bold) with a captured bold fallback slot.
struct Deck {
    PresentationModel model;
    swf::Movie movie;
    MovieComposer composer;
    CompositionLayer layer;
    std::shared_ptr<const swf::Font> arial = MakeFont(kLatin);
    std::shared_ptr<const swf::Font> arialBold = MakeFont(kLatin);
    std::shared_ptr<const swf::Font> fallbackBold = MakeFont(kLatin);

    Deck() {
        InitFallbackFonts(model);
        model.fallbackFonts[1].text = "x";
        model.fallbackFonts[1].fontHandle = fallbackBold;
        model.fonts.push_back(Usage("Arial", 0, 0, arial));
        model.fonts.push_back(Usage("Arial", -1, 0, arialBold));
        composer.model = &model;
        composer.movie = &movie;
        composer.currentSlide = 3;
    }
    bool compose(const ShapeInfo& shape) { return ComposeTextFrame(composer, shape, layer); }
};

TextRunInfo TextRun(const std::string& text, float left, float top, float size = 20) {
    TextRunInfo run;
    run.Text = text;
    run.BoundLeft = left;
    run.BoundTop = top;
    run.BoundWidth = 60;
    run.BoundHeight = 24;
    run.Font.Name = "Arial";
    run.Font.Size = size;
    run.Font.Color.RGB = 0x332211;
    run.IndentLevel = 1;
    return run;
}

ParagraphInfo Paragraph(std::vector<TextRunInfo> runs, bool bullet = false) {
    ParagraphInfo p;
    p.runs = std::move(runs);
    p.BoundLeft = p.runs.empty() ? 0 : p.runs[0].BoundLeft;
    p.BoundTop = p.runs.empty() ? 0 : p.runs[0].BoundTop;
    p.Font.Name = "Arial";
    p.ParagraphFormat.SpaceWithin = 1;
    BulletInfo& b = p.ParagraphFormat.Bullet;
    b.Visible = bullet ? -1 : 0;
    b.Type = 1;
    b.Character = 0x2022;
    b.UseTextFont = -1;
    b.Font.Name = "Arial";
    b.Font.Size = 16;
    b.Font.Color.RGB = 0x0000FF;
    return p;
}

ShapeInfo Shape(std::vector<ParagraphInfo> paragraphs) {
    ShapeInfo shape;
    shape.ZOrderPosition = 7;
    shape.Left = 10;
    shape.Top = 20;
    shape.Width = 300;
    shape.Height = 200;
    shape.AnimationSettings.Animate = -1;
    shape.AnimationSettings.AnimationOrder = 2;
    shape.AnimationSettings.EntryEffect = 1793;
    shape.TextFrame.paragraphs = std::move(paragraphs);
    return shape;
}

char Kind(const LayerEntry& e) {
    if (std::dynamic_pointer_cast<const swf::Text>(e.character))
        return 'T';
    if (std::dynamic_pointer_cast<const swf::Button>(e.character))
        return 'B';
    if (std::dynamic_pointer_cast<const swf::Shape>(e.character))
        return 'S';
    return '?';
}

std::string Kinds(const std::vector<LayerEntry>& entries, size_t from = 0) {
    std::string kinds;
    for (size_t i = from; i < entries.size(); ++i)
        kinds += Kind(entries[i]);
    return kinds;
}

const swf::Text& TextOf(const LayerEntry& e) {
    return *std::dynamic_pointer_cast<const swf::Text>(e.character);
}

std::shared_ptr<const swf::Character> FontOf(const LayerEntry& e) {
    std::vector<std::shared_ptr<const swf::Character>> fonts;
    TextOf(e).dependencies(fonts);
    return fonts.empty() ? nullptr : fonts[0];
}

// The colour of a text character's first record, read back from a movie defining it.
int ColorOf(const LayerEntry& e) {
    swf::Movie movie;
    movie.add(e.character);
    movie.nextFrame();
    swf::test::Movie read = swf::test::ReadMovie(movie.toBytes());
    auto texts = read.withCode(swf::Tag::DefineText);
    if (texts.size() != 1)
        return -1;
    swf::test::BitReader r(texts[0]->body.data(), texts[0]->body.size());
    r.u16();
    swf::test::ReadRect(r);
    swf::test::ReadMatrix(r);
    r.u8();
    r.u8();
    uint8_t flags = r.u8();
    if (!(flags & 0x04))
        return -1;
    if (flags & 0x08)
        r.u16();
    int red = r.u8(), green = r.u8(), blue = r.u8();
    return red | green << 8 | blue << 16;
}

// The characters a text character draws, record by record, read back from a movie
// defining it: its glyph indices turned into the codes of `font` (made by MakeFont from
// `codes`).
std::u16string DrawnCodes(const LayerEntry& e, std::u16string codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    swf::Movie movie;
    movie.add(e.character);
    movie.nextFrame();
    swf::test::Movie read = swf::test::ReadMovie(movie.toBytes());
    auto texts = read.withCode(swf::Tag::DefineText);
    if (texts.size() != 1)
        return u"?";
    const auto& body = texts[0]->body;
    swf::test::BitReader r(body.data(), body.size());
    r.u16();
    swf::test::ReadRect(r);
    swf::test::ReadMatrix(r);
    const int glyphBits = r.u8(), advanceBits = r.u8();
    std::u16string drawn;
    for (uint8_t flags = r.u8(); flags != 0; flags = r.u8()) {
        if (flags & 0x08)
            r.u16();
        if (flags & 0x04)
            r.u8(), r.u8(), r.u8();
        if (flags & 0x01)
            r.u16();
        if (flags & 0x02)
            r.u16();
        if (flags & 0x08)
            r.u16();
        for (int n = r.u8(); n > 0; --n) {
            const uint32_t glyph = r.ub(glyphBits);
            r.sb(advanceBits);
            drawn += glyph < codes.size() ? codes[glyph] : u'?';
        }
    }
    return drawn;
}

// The bytes of every action a button runs, from a movie defining it.
std::string ButtonBytes(const LayerEntry& e) {
    swf::Movie movie;
    movie.add(e.character);
    movie.nextFrame();
    swf::test::Movie read = swf::test::ReadMovie(movie.toBytes());
    auto buttons = read.withCode(swf::Tag::DefineButton2);
    return buttons.size() == 1 ? std::string(buttons[0]->body.begin(), buttons[0]->body.end())
                               : std::string();
}

TEST(ComposeTextFrame, EntriesCarryTheShapeValuesTheirOrdersAndTheParagraphAsSubstep) {
    Deck deck;
    ShapeInfo shape = Shape({Paragraph({TextRun("One", 40, 50), TextRun("Two", 80, 50)}, true),
                             Paragraph({TextRun("Three", 40, 80)}, false),  // invisible bullet
                             Paragraph({TextRun("Four", 40, 110)}, true)});
    shape.AnimationSettings.TextLevelEffect = 16;  // every paragraph on a click of its own
    ASSERT_TRUE(deck.compose(shape));
    const auto& e = deck.layer.entries;
    ASSERT_EQ(Kinds(e), "TTTTTT");
    const int orders[] = {3007, 7, 7, 7, 3007, 7};
    const int substeps[] = {0, 0, 0, 1, 2, 2};
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].order, orders[i]);
        EXPECT_EQ(e[i].substep, substeps[i]);
        EXPECT_EQ(e[i].step, 2);
        EXPECT_EQ(e[i].effect, 1793);
        EXPECT_EQ(e[i].left, 10);
        EXPECT_EQ(e[i].top, 20);
        EXPECT_EQ(e[i].width, 300);
        EXPECT_EQ(e[i].height, 200);
        EXPECT_EQ(e[i].rotation, 0);
    }
    // The bullet in its own colour, the runs in theirs.
    EXPECT_EQ(ColorOf(e[0]), 0x0000FF);
    EXPECT_EQ(ColorOf(e[1]), 0x332211);
}

TEST(ComposeTextFrame, RunsAndBulletsStandWhereTheLayoutPutThemOrWhereTheFormulasSay) {
    struct Case {
        const char* what;
        float baseline;  // of the run; 0 = not given
        std::string label, labelFont;
        int labelBold;
        float labelSize;
        bool bullet;  // whether a bullet or label is drawn
        float expectedRunY, expectedBulletX, expectedBulletY;
        int expectedGlyphs;  // in the bullet or label
        float expectedSize;
        const char* expectedFont;  // "Arial", "Arial bold" or "Symbol"
    };
    // Run at top 100, size 20, line spacing 1.5; bullet size 16; label baseline at
    // (22.5, 117.25).
    const Case cases[] = {
        {"formulas", 0, "", "", 0, 0, true, 100 + 20 * 1.5f, 40 - 27, 100 + 16 * 1.5f, 1, 16,
         "Arial"},
        {"a bullet laid out in its own face and size", 117.25f, "\xE2\x80\xA2", "Symbol", 0, 9,
         true, 117.25f, 22.5f, 117.25f, 1, 9, "Symbol"},
        {"a number laid out in bold", 117.25f, "12.", "Arial", -1, 9, true, 117.25f, 22.5f, 117.25f,
         3, 9, "Arial bold"},
        {"a label without its font or size", 117.25f, "\xE2\x80\xA2", "", 0, 0, true, 117.25f,
         22.5f, 117.25f, 1, 16, "Arial"},
        {"laid out without a label: the office drew none", 117.25f, "", "", 0, 0, false, 117.25f, 0,
         0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck;
        auto symbol = MakeFont(u"\u2022");
        deck.model.fonts.push_back(Usage("Symbol", 0, 0, symbol));
        ParagraphInfo p = Paragraph({TextRun("Text", 40, 100)}, true);
        p.ParagraphFormat.SpaceWithin = 1.5f;
        p.runs[0].baseline = c.baseline;
        p.labelText = c.label;
        p.labelFont = c.labelFont;
        p.labelBold = c.labelBold;
        p.labelSize = c.labelSize;
        p.labelLeft = 22.5f;
        p.labelTop = 101;
        p.labelBaseline = 117.25f;
        ASSERT_TRUE(deck.compose(Shape({p})));
        const auto& e = deck.layer.entries;
        ASSERT_EQ(Kinds(e), c.bullet ? "TT" : "T");
        const LayerEntry& run = e.back();
        EXPECT_FLOAT_EQ(run.x, 40);
        EXPECT_FLOAT_EQ(run.y, c.expectedRunY);
        if (!c.bullet)
            continue;
        EXPECT_FLOAT_EQ(e[0].x, c.expectedBulletX);
        EXPECT_FLOAT_EQ(e[0].y, c.expectedBulletY);
        // Every glyph of the test fonts advances 500 of 1024 em.
        EXPECT_NEAR(TextOf(e[0]).penX(), c.expectedGlyphs * 500 * c.expectedSize / 1024.0, 0.05);
        const std::string font = c.expectedFont;
        EXPECT_EQ(FontOf(e[0]), font == "Symbol"       ? symbol
                                : font == "Arial bold" ? deck.arialBold
                                                       : deck.arial);
    }
    // A frame laid out elsewhere draws no bullet for its empty paragraph either.
    Deck deck;
    ParagraphInfo text = Paragraph({TextRun("Text", 40, 100)}, true);
    text.runs[0].baseline = 117.25f;
    ParagraphInfo empty = Paragraph({}, true);
    ASSERT_TRUE(deck.compose(Shape({text, empty})));
    EXPECT_EQ(Kinds(deck.layer.entries), "T");
}

TEST(ComposeTextFrame, GlyphsFollowTheGivenAdvancesAndNumberedParagraphsShowTheirLabel) {
    Deck deck;
    ParagraphInfo p = Paragraph(
        {TextRun("ABC", 40, 100), TextRun("ABC", 90, 100), TextRun("ABC", 140, 100)}, true);
    p.runs[0].advances = {10, 25.5f, 7};
    p.runs[2].advances = {10, 25.5f};  // not one per character: the font's advances
    p.ParagraphFormat.Bullet.Type = 2;
    p.labelText = "12.";
    p.labelLeft = 20;
    p.labelTop = 100;
    auto recorder = std::make_shared<Recorder>();
    SetReportSink(recorder);
    ASSERT_TRUE(deck.compose(Shape({p})));
    const auto& e = deck.layer.entries;
    ASSERT_EQ(Kinds(e), "TTTT");
    const double glyph20 = std::llround(500 * 20 * 20 / 1024.0) / 20.0;  // one glyph at 20 pt
    const double glyph16 = std::llround(3 * 500 * 16 * 20 / 1024.0) / 20.0;
    EXPECT_DOUBLE_EQ(TextOf(e[0]).penX(), glyph16);  // "12." at the bullet's 16 pt
    EXPECT_DOUBLE_EQ(TextOf(e[1]).penX(), 42.5);
    EXPECT_NEAR(TextOf(e[2]).penX(), 3 * glyph20, 0.1);
    EXPECT_NEAR(TextOf(e[3]).penX(), 3 * glyph20, 0.1);
    // The text whose advances do not match says so when a movie defines it.
    std::vector<std::string> messages;
    deck.movie.setMessageHandler(
        swf::MessageHandler{[&](const std::string& w) { messages.push_back(w); },
                            [&](const std::string& w) { messages.push_back(w); }});
    deck.movie.add(e[3].character);
    deck.movie.nextFrame();
    EXPECT_EQ(messages.size(), 1u);
    SetReportSink(nullptr);
    EXPECT_TRUE(recorder->warnings.empty());
}

// A superscript and the text of a shape that shrinks its text to fit are drawn smaller
// than their font's size: at the size the layout gives, in height and in width.
TEST(ComposeTextFrame, RunsAreDrawnAtTheSizeTheLayoutGives) {
    struct Case {
        float drawnSize;
        int placeByWidth;
        float expectedSize, expectedX;
    };
    // Three glyphs of 500/1024 em in a box 60 wide at 40, aligned right when replaced.
    const Case cases[] = {{0, 0, 20, 40}, {11.6f, 0, 11.6f, 40}, {11.6f, 3, 11.6f, 83.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawnSize);
        Deck deck;
        ParagraphInfo p = Paragraph({TextRun("ABC", 40, 100)});
        p.runs[0].baseline = 117;
        p.runs[0].drawnSize = c.drawnSize;
        p.runs[0].placeByWidth = c.placeByWidth;
        ASSERT_TRUE(deck.compose(Shape({p})));
        ASSERT_EQ(Kinds(deck.layer.entries), "T");
        const LayerEntry& e = deck.layer.entries[0];
        EXPECT_NEAR(TextOf(e).penX(), 3 * 500 * c.expectedSize / 1024.0, 0.1);
        EXPECT_NEAR(e.x, c.expectedX, 0.1);
    }
}

// A right-to-left run is drawn from its last character on, each mark after its letter.
TEST(VisualOrder, RightToLeftRunsAreDrawnFromTheirEnd) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<double> advances;
        std::string visual;
        std::vector<double> visualAdvances;
    };
    const Case cases[] = {
        {"letters",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         {17, 13.5, 6.5, 16},
         "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9",
         {16, 6.5, 13.5, 17}},
        {"a mark stays after its letter",
         "\xD7\x91\xD6\xBC\xD7\x90",
         {10, 0, 12},
         "\xD7\x90\xD7\x91\xD6\xBC",
         {12, 10, 0}},
        {"Arabic with a space", "\xD9\x85\xD9\x86 ", {8, 9, 4}, " \xD9\x86\xD9\x85", {4, 9, 8}},
        {"a pair takes both units' advances",
         "a\xF0\x9D\x84\x9E",
         {5, 3, 4},
         "\xF0\x9D\x84\x9E"
         "a",
         {7, 5}},
        {"no advances", "\xD7\x90\xD7\x91", {}, "\xD7\x91\xD7\x90", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        std::vector<double> advances = c.advances;
        ToVisualOrder(text, advances);
        EXPECT_EQ(text, c.visual);
        EXPECT_EQ(advances, c.visualAdvances);
    }
}

// Arabic letters are drawn joined, in the forms the captured font holds, across runs of
// one word on one line; a run on another line, or a font without the forms, leaves the
// letters as they are.
TEST(ComposeTextFrame, ArabicLettersAreDrawnJoined) {
    // Meem, hah | beh, alef: one word in two runs (a colour change inside it).
    const std::string first = "\xD9\x85\xD8\xAD", second = "\xD8\xA8\xD8\xA7";
    const std::u16string letters = u"\u0645\u062D\u0628\u0627";
    const std::u16string forms = u"\uFEE3\uFEE4\uFEA3\uFEA4\uFEA2\uFE91\uFE92\uFE90\uFE8E";
    struct Case {
        const char* what;
        std::u16string fontCodes;
        int secondLine;
        std::u16string firstDrawn, secondDrawn;  // from the left
    };
    const Case cases[] = {
        {"joined across the runs", letters + forms, 0, u"\uFEA4\uFEE3", u"\uFE8E\uFE92"},
        {"runs on two lines join no more", letters + forms, 1, u"\uFEA2\uFEE3", u"\uFE8E\uFE91"},
        {"a font without the forms", letters, 0, u"\u062D\u0645", u"\u0627\u0628"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deck deck;
        deck.model.fonts.push_back(Usage("DejaVu Sans", 0, 0, MakeFont(c.fontCodes)));
        TextRunInfo a = TextRun(first, 100, 50), b = TextRun(second, 40, 50);
        b.line = c.secondLine;
        for (TextRunInfo* run : {&a, &b}) {
            run->Font.Name = "DejaVu Sans";
            run->rightToLeft = true;
            run->advances = {10, 12};
        }
        ASSERT_TRUE(deck.compose(Shape({Paragraph({a, b})})));
        const auto& e = deck.layer.entries;
        ASSERT_EQ(Kinds(e), "TT");
        EXPECT_EQ(DrawnCodes(e[0], c.fontCodes), c.firstDrawn);
        EXPECT_EQ(DrawnCodes(e[1], c.fontCodes), c.secondDrawn);
    }
}

TEST(ComposeTextFrame, TabsAndLineBreaksAreDrawnAsSpaces) {
    Deck deck;
    ASSERT_TRUE(deck.compose(
        Shape({Paragraph({TextRun("A\tB\r\nC", 40, 100), TextRun("A B  C", 40, 130)})})));
    const auto& e = deck.layer.entries;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_DOUBLE_EQ(TextOf(e[0]).penX(), TextOf(e[1]).penX());
    EXPECT_GT(TextOf(e[0]).penX(), 0);
}

TEST(ComposeTextFrame, FontsByFaceAndStyleWithTheFallbackSlotsAndNeverWithoutAFont) {
    Deck deck;
    auto cyrillic = MakeFont(u"\u0416\u0443\u043a");
    deck.model.fonts.push_back(Usage("Cyr", 0, 0, cyrillic));
    struct Case {
        const char* what;
        const char* face;
        int bold, italic;
        const char* text;
        std::shared_ptr<const swf::Font> expected;
    };
    const Case cases[] = {
        {"face and style", "Arial", -1, 0, "Ab", deck.arialBold},
        {"mixed bold counts as not bold", "Arial", -2, 0, "Ab", deck.arial},
        {"a bold miss takes the bold fallback", "Nope", -1, 0, "Ab", deck.fallbackBold},
        {"a name the registry could not spell", "A?ial", -1, 0, "Ab", deck.fallbackBold},
        {"an uncaptured slot takes the deck's font holding the text", "Nope", 0, -1,
         "\xD0\x96\xD1\x83\xD0\xBA", cyrillic},
        {"...preferring the same face", "Arial", 0, -1, "Ab", deck.arial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LookUpTextFont(deck.model, c.face, StyleFlagSet(c.bold), StyleFlagSet(c.italic),
                                 c.text),
                  c.expected);
        CompositionLayer layer;
        ParagraphInfo p = Paragraph({TextRun(c.text, 40, 100)});
        p.runs[0].Font.Name = c.face;
        p.runs[0].Font.Bold = c.bold;
        p.runs[0].Font.Italic = c.italic;
        ASSERT_TRUE(ComposeTextFrame(deck.composer, Shape({p}), layer));
        ASSERT_EQ(layer.entries.size(), 1u);
        EXPECT_EQ(FontOf(layer.entries[0]), c.expected);
    }
    // A bullet whose text font is mixed bold uses the regular font.
    CompositionLayer layer;
    ParagraphInfo p = Paragraph({TextRun("Ab", 40, 100)}, true);
    p.Font.Bold = -2;
    ASSERT_TRUE(ComposeTextFrame(deck.composer, Shape({p}), layer));
    EXPECT_EQ(FontOf(layer.entries[0]), deck.arial);
    // A deck with no captured font at all leaves the text out (never a text without font).
    PresentationModel empty;
    InitFallbackFonts(empty);
    EXPECT_EQ(LookUpTextFont(empty, "Arial", false, false, "Ab"), nullptr);
}

// A run whose text replaced the laid-out one (a slide's own number or footer) stands by its
// own width in the old run's box, as its paragraph aligns.
TEST(ComposeTextFrame, ReplacedTextsAlignByTheirOwnWidthInTheOldBox) {
    const float width = 2 * 500 * 20 / 1024.0f;  // "12" at 20 points, advances 500 of 1024
    const std::pair<int, float> cases[] = {{1, 100}, {2, 100 + (60 - width) / 2}, {3, 160 - width}};
    for (const auto& [alignment, left] : cases) {
        SCOPED_TRACE(alignment);
        Deck deck;
        ParagraphInfo p = Paragraph({TextRun("12", 100, 50)});
        p.runs[0].BoundWidth = 60;
        p.runs[0].placeByWidth = alignment;
        ASSERT_TRUE(deck.compose(Shape({p})));
        ASSERT_EQ(Kinds(deck.layer.entries), "T");
        EXPECT_NEAR(deck.layer.entries[0].x, left, 1e-4);
    }
}

TEST(ComposeTextFrame, RotatedRunsTurnAboutTheirBaselineOriginWithTheirLinksAndBullet) {
    Deck deck;
    deck.layer.links = {{"http://example.com/", "Up"}};
    ParagraphInfo p = Paragraph({TextRun("Up", 40, 100)}, true);
    p.runs[0].angle = -90;  // the layout's angles are clockwise: this one turns up
    p.runs[0].baseline = 118;
    p.runs[0].link = "http://example.com/";
    p.runs[0].underlineStyle = 1;
    p.labelText = "\xE2\x80\xA2";
    p.labelLeft = 44;
    p.labelTop = 150;
    p.labelBaseline = 150;
    ASSERT_TRUE(deck.compose(Shape({p})));
    const auto& e = deck.layer.entries;
    ASSERT_EQ(Kinds(e), "TBTS");  // bullet, click area, text, underline
    for (const LayerEntry& entry : e)
        EXPECT_EQ(entry.rotation, 90);
    // The label turns about the start of its own baseline.
    EXPECT_FLOAT_EQ(e[0].x, 44);
    EXPECT_FLOAT_EQ(e[0].y, 150);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e[i].x, 40);
        EXPECT_FLOAT_EQ(e[i].y, 118);
    }
}

// Addresses as the movie opens them, or refused.
TEST(LinkAddress, OnlyWebMailAndFileTransferAddressesWindows1252KeptOthersPercentEncoded) {
    struct Case {
        std::string address;
        bool kept;
        std::string expected;
    };
    const Case cases[] = {
        {"http://example.com/a?b=1", true, "http://example.com/a?b=1"},
        {"HTTPS://example.com/", true, "HTTPS://example.com/"},
        {"mailto:someone@example.com?subject=Hi there", true,
         "mailto:someone@example.com?subject=Hi there"},
        {"ftp://files.example.com/a.zip", true, "ftp://files.example.com/a.zip"},
        {"page2.html#top", true, "page2.html#top"},
        {"../docs/a b.pdf", true, "../docs/a b.pdf"},
        {"//cdn.example.com/x", true, "//cdn.example.com/x"},
        {"http://example.com/caf\xC3\xA9\xE2\x82\xAC", true,
         "http://example.com/caf\xC3\xA9\xE2\x82\xAC"},
        {"http://example.com/\xD0\x96\xD1\x83\xD0\xBA", true,
         "http://example.com/%D0%96%D1%83%D0%BA"},
        {"http://example.com/\xC2\x81", true, "http://example.com/%C2%81"},
        {"http://example.com/?q=\"x\"&p=a\\b%20", true, "http://example.com/?q=\"x\"&p=a\\b%20"},
        {"http://example.com/\n\x7F", true, "http://example.com/%0A%7F"},
        {"http://example.com/\x80", true, "http://example.com/%EF%BF%BD"},
        {"javascript:alert(1)", false, ""},
        {"JavaScript:alert(1)", false, ""},
        {"  javascript:alert(1)", false, ""},
        {"\x01javascript:alert(1)", false, ""},
        {"java\tscript:alert(1)", false, ""},
        {"java\nscript:alert(1)", false, ""},
        {"file:///etc/passwd", false, ""},
        {"vbscript:msgbox", false, ""},
        {"data:text/html,<b>x</b>", false, ""},
        {"C:\\Windows\\notepad.exe", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::optional<std::string> address = MovieLinkAddress(c.address);
        ASSERT_EQ(address.has_value(), c.kept);
        if (address) {
            EXPECT_EQ(*address, c.expected);
        }
    }
    EXPECT_EQ(OpenLinkScript("a\"b\\c\")"), "getURL(\"a\\\"b\\\\c\\\")\", \"_self\");");
}

TEST(ComposeTextFrame, LinksOpenFromTheRunsOfTheirOwnFieldOrEveryRunOfTheirOwnShape) {
    const std::vector<LinkTarget> links = {{"http://example.com/", "Example"},
                                           {"javascript:alert(1)", "Bad"},
                                           {"https://other.org/x", ""}};
    struct Case {
        const char* what;
        std::string link;    // the first run's URL field
        std::string action;  // the shape's click address
        // Entries of the first paragraph's runs (the second has no field), then of the
        // second paragraph's run (in the same field as the first): click areas and texts.
        std::string kinds;
        int buttonOrder;
        std::string opened;  // bytes the button's script holds
    };
    auto opened = [](const std::string& url) { return url + std::string(1, '\0') + "_self"; };
    const Case cases[] = {
        {"a URL field", "http://example.com/", "", "BTTBT", 15000, opened("http://example.com/")},
        {"a field with a fragment", "http://example.com/#part", "", "BTTBT", 15000,
         opened("http://example.com/#part")},
        {"a field not among the slide's links", "http://elsewhere.org/", "", "BTTBT", 15003,
         opened("http://elsewhere.org/")},
        {"a refused scheme", "javascript:alert(1)", "", "TTT", 0, ""},
        {"a place in the deck", "#Slide 2", "", "TTT", 0, ""},
        {"the shape's click action", "", "https://other.org/x", "BTBTBT", 15002,
         opened("https://other.org/x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto recorder = std::make_shared<Recorder>();
        SetReportSink(recorder);
        Deck deck;
        deck.layer.links = links;
        // The second run merely contains the first link's text; an empty display text
        // (the shape link) must not make it a link either.
        ParagraphInfo p =
            Paragraph({TextRun("Example", 40, 100), TextRun("Example again", 100, 100)});
        p.runs[0].link = c.link;
        ShapeInfo shape = Shape({p, Paragraph({TextRun("also", 40, 130)})});
        shape.TextFrame.paragraphs[1].runs[0].link = c.link;
        if (!c.action.empty()) {
            ActionInfo click;
            click.Action = 7;
            click.address = c.action;
            shape.ActionSettings = {click, ActionInfo{}};
        }
        ASSERT_TRUE(deck.compose(shape));
        const auto& e = deck.layer.entries;
        // A run is never a link by its text alone, only by its field or its shape's action.
        EXPECT_EQ(Kinds(e), c.kinds);
        if (c.kinds[0] == 'B') {
            EXPECT_EQ(e[0].order, c.buttonOrder);
            EXPECT_FLOAT_EQ(e[0].x, 40);
            EXPECT_FLOAT_EQ(e[0].y, 100);
            EXPECT_NE(ButtonBytes(e[0]).find(c.opened), std::string::npos);
        }
        // A link's text in the run's own colour (as the office draws it), not the
        // scheme's link colour, and without a line the run does not have.
        const LayerEntry& text = e[c.kinds.find('T')];
        EXPECT_EQ(ColorOf(text), 0x332211);
        EXPECT_EQ(text.order, 7);
        // The refused link is warned about once, naming the slide and the address.
        if (c.link.rfind("javascript:", 0) == 0) {
            ASSERT_EQ(recorder->warnings.size(), 1u);
            EXPECT_NE(recorder->warnings[0].find("Slide 3"), std::string::npos);
            EXPECT_NE(recorder->warnings[0].find("javascript:alert(1)"), std::string::npos);
        } else {
            EXPECT_TRUE(recorder->warnings.empty());
        }
        SetReportSink(nullptr);
    }
}

// Which click each paragraph of a built text enters on: by a level, a paragraph of that
// level or above opens a click and the deeper ones under it come with it (empty ones
// never open one); every level, each its own; a text built with its shape, all at once;
// in reverse, the last group first.
TEST(ParagraphSubsteps, FollowTheLevelTheTextIsBuiltBy) {
    struct Case {
        const char* what;
        int byLevel;
        int reverse;
        std::vector<int> levels;  // 0: an empty paragraph
        std::vector<int> substeps;
    };
    const Case cases[] = {
        {"first level", 1, 0, {1, 2, 2, 1, 3, 1}, {0, 0, 0, 1, 1, 2}},
        {"second level", 2, 0, {1, 2, 3, 2, 1}, {0, 1, 1, 2, 3}},
        {"every level", 16, 0, {1, 2, 0, 1}, {0, 1, 1, 2}},
        {"with the shape", 0, 0, {1, 2, 1}, {0, 0, 0}},
        {"mixed", -2, 0, {1, 2, 1}, {0, 0, 0}},
        {"empty first paragraph", 1, 0, {0, 1, 1}, {0, 0, 1}},
        {"in reverse", 1, -1, {1, 2, 1, 1}, {2, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ParagraphInfo> paragraphs;
        for (int level : c.levels) {
            TextRunInfo run = TextRun("x", 40, 50);
            run.IndentLevel = level;
            paragraphs.push_back(
                Paragraph(level == 0 ? std::vector<TextRunInfo>{} : std::vector<TextRunInfo>{run}));
        }
        ShapeInfo shape = Shape(paragraphs);
        shape.AnimationSettings.TextLevelEffect = c.byLevel;
        shape.AnimationSettings.AnimateTextInReverse = c.reverse;
        EXPECT_EQ(ParagraphSubsteps(shape), c.substeps);
    }
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

// Underlines and strike-outs against the office's own drawing of 120 pt text (measured
// on its slide pictures at 254 dpi, a pixel being 0.28 pt): Liberation Sans (ascent 108.6,
// descent 25.4 pt) and Carlito (90 and 30 pt, no internal leading).
TEST(TextDecoration, BarsLieWhereTheOfficeDrawsThem) {
    struct Case {
        const char* what;
        RunFontMetrics font;
        int underline, strikeout;
        std::vector<DecorationBar> bars;  // top below the baseline, thickness, in points
    };
    const RunFontMetrics liberation{108.63, 25.43, 120}, carlito{90, 30, 120};
    const Case cases[] = {
        {"Liberation single underline", liberation, 1, 0, {{9.92, 6.52}}},
        {"Liberation double underline", liberation, 2, 0, {{7.09, 3.97}, {15.02, 3.97}}},
        {"Liberation bold underline", liberation, 12, 0, {{6.80, 12.76}}},
        {"Liberation single strike-out", liberation, 0, 1, {{-34.59, 6.52}}},
        {"Liberation double strike-out", liberation, 0, 2, {{-37.42, 3.97}, {-29.48, 3.97}}},
        {"Carlito single underline", carlito, 1, 0, {{11.62, 7.37}}},
        {"Carlito double underline", carlito, 2, 0, {{8.22, 4.82}, {17.86, 4.82}}},
        {"Carlito bold underline", carlito, 12, 0, {{7.94, 15.03}}},
        {"Carlito single strike-out", carlito, 0, 1, {{-33.45, 7.37}}},
        {"Carlito double strike-out", carlito, 0, 2, {{-36.85, 4.82}, {-27.22, 4.82}}},
        {"a dotted underline is a plain one", carlito, 3, 0, {{11.62, 7.37}}},
        {"both", carlito, 1, 1, {{11.62, 7.37}, {-33.45, 7.37}}},
        {"none; strike-out by slashes", carlito, 0, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bars = TextDecorationBars(c.underline, c.strikeout, c.font);
        ASSERT_EQ(bars.size(), c.bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].top, c.bars[i].top, 0.6);
            EXPECT_NEAR(bars[i].thickness, c.bars[i].thickness, 0.6);
        }
    }
}

TEST(ComposeTextFrame, RunsKeepTheirTransparencyAndDrawTheirLinesUnderTheTextTheyCover) {
    Deck deck;
    TextRunInfo run = TextRun("ab ", 100, 50);
    run.baseline = 68;  // ascent 18 above, descent 6 below (BoundHeight 24)
    run.drawnSize = 20;
    run.advances = {10, 12, 5};  // the space ends the line: no line under it
    run.BoundWidth = 27;
    run.Font.Color.RGB = 0x0000FF;  // red
    run.transparency = 0.75f;
    run.underlineStyle = 1;
    run.strikeout = 1;
    ASSERT_TRUE(deck.compose(Shape({Paragraph({run})})));
    const auto& e = deck.layer.entries;
    ASSERT_EQ(Kinds(e), "TSS");
    swf::Movie movie;
    for (const auto& entry : e)
        movie.add(entry.character);
    movie.nextFrame();
    swf::test::Movie read = swf::test::ReadMovie(movie.toBytes());
    // Text and lines with alpha: a quarter opaque.
    EXPECT_EQ(read.withCode(swf::Tag::DefineText2).size(), 1u);
    EXPECT_EQ(read.withCode(swf::Tag::DefineShape3).size(), 2u);
    const auto bars = TextDecorationBars(1, 1, RunFontMetrics{18, 6, 20});
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].x, 100);
        EXPECT_EQ(e[i].y, 68);
        const auto box = std::dynamic_pointer_cast<const swf::Shape>(e[i].character)->bounds();
        // (Within the twentieth of a point the movie stores.)
        EXPECT_NEAR(box.xMax - box.xMin, 22, 0.05);
        EXPECT_NEAR(box.yMin, bars[i - 1].top, 0.05);
        EXPECT_NEAR(box.yMax - box.yMin, bars[i - 1].thickness, 0.1);
    }
}

}  // namespace
}  // namespace lv

namespace lv {
namespace {

// Letters the office drew as one ligature share its advance by their own widths; marks and
// right-to-left joinings keep their zero advances.
TEST(SpreadLigatures, LigatureAdvancesAreSharedByTheirLetters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<double> advances, spread;
    };
    // Own advances: "t" 2, "i" 1, "f" 3, "o" 4; others 5.
    auto own = [](uint32_t code) -> double {
        switch (code) {
            case 't':
                return 2;
            case 'i':
                return 1;
            case 'f':
                return 3;
            case 'o':
                return 4;
            default:
                return 5;
        }
    };
    const Case cases[] = {
        {"ti", "tio", {6, 0, 4}, {4, 2, 4}},
        {"ffi", "ffi", {14, 0, 0}, {6, 6, 2}},
        {"two ligatures", "ti ti", {6, 0, 5, 3, 0}, {4, 2, 5, 2, 1}},
        {"a combining mark", "e\xCC\x81o", {5, 0, 4}, {5, 0, 4}},
        {"Arabic", "\xD9\x84\xD8\xA7", {7, 0}, {7, 0}},
        {"a character beyond the BMP before", "\xF0\x9F\x98\x80ti", {5, 5, 6, 0}, {5, 5, 4, 2}},
        {"advances of another count", "ti", {6}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> advances = c.advances;
        SpreadLigatures(c.text, advances, own);
        EXPECT_EQ(advances, c.spread);
    }
}

}  // namespace
}  // namespace lv
