#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontDefinitionReader.h"
#include "TestEnvironment.h"
#include "compose/FontCapture.h"
#include "compose/FontDefinition.h"
#include "compose/WriteGlyphShape.h"

namespace lv {
namespace {

using test::DecodeGlyph;
using test::GlyphRecord;
using test::ReadFontDefinition;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

test::FontDefinitionFile Capture(const std::string& face, bool bold, bool italic,
                                 const std::string& text, const std::vector<uint32_t>& codes = {}) {
    FontCapture capture(face, italic, bold);
    EXPECT_TRUE(capture.ok()) << capture.error();
    capture.AddCharacters(text);
    for (uint32_t c : codes)
        capture.AddCode(c);
    std::string path = test::MakeTempDir("fdb") + "/font.fdb";
    std::string error;
    EXPECT_TRUE(capture.WriteFontDefinition(path, &error)) << error;
    return ReadFontDefinition(ReadBytes(path));
}

// 26.6 points from whole units.
OutlinePoint P(int x, int y) {
    return OutlinePoint{x * 64, y * 64};
}

std::vector<GlyphRecord> Shape(const GlyphOutline& outline) {
    GlyphShapeWriter stream;
    EXPECT_TRUE(WriteGlyphShape(outline, stream));
    return DecodeGlyph(stream.Bytes());
}

TEST(GlyphShape, SpaceIsAMoveToTheOriginWithOneBitAndTheEndRecord) {
    test::FontDefinitionFile f = Capture("Liberation Sans", false, false, " ");
    ASSERT_EQ(f.glyphCount, 1);
    // 0001 0000 | 000101 00 | 001 0 0 1 00 | 0000 + padding: NumFillBits 1, NumLineBits 0,
    // move to (0, 0) with MoveBits 1, fill style 1, end record.
    EXPECT_EQ(f.shapes[0], (std::vector<uint8_t>{0x10, 0x14, 0x24, 0x00}));
    auto records = DecodeGlyph(f.shapes[0]);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].moveBits, 1);
    EXPECT_TRUE(records[0].fill1);

    // The advance is the face's own, at a 1024-unit em.
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(
        FT_New_Face(library, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0,
                    &face),
        0);
    FT_Load_Char(face, ' ', FT_LOAD_NO_SCALE);
    double expected = face->glyph->advance.x * 1024.0 / face->units_per_EM;
    EXPECT_NEAR(f.advances[0], expected, 0.5);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(GlyphShape, EdgeRules) {
    // An edge to the current point becomes one unit to the right; so does the closing
    // edge of a contour that ends on its start.
    GlyphOutline outline;
    outline.contours.push_back(
        OutlineContour{P(10, 10), {OutlineCurve{true, {P(10, 10), P(20, 10), P(10, 10)}}}});
    auto r = Shape(outline);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, GlyphRecord::Style);
    EXPECT_EQ(r[0].x, 10);
    EXPECT_EQ(r[0].y, -10);  // y grows downwards
    EXPECT_EQ(r[0].moveBits, 5);
    EXPECT_EQ(r[1].kind, GlyphRecord::Straight);
    EXPECT_FALSE(r[1].general);
    EXPECT_FALSE(r[1].vertical);
    EXPECT_EQ(r[1].dx, 1);
    EXPECT_EQ(r[1].numBits, 2);
    EXPECT_EQ(r[2].dx, 9);  // from (11, -10) to (20, -10)
    EXPECT_EQ(r[3].dx, -10);
    EXPECT_EQ(r[4].dx, 1);  // closing edge to the point itself
    EXPECT_EQ(r[5].kind, GlyphRecord::End);

    // A vertical edge, a general edge, signed bit counts 1023 → 11 and 1024 → 12.
    GlyphOutline lines;
    lines.contours.push_back(
        OutlineContour{P(0, 0), {OutlineCurve{true, {P(0, 1023), P(1024, 0)}}}});
    r = Shape(lines);
    EXPECT_TRUE(r[1].vertical);
    EXPECT_EQ(r[1].dy, -1023);
    EXPECT_EQ(r[1].numBits, 11);
    EXPECT_TRUE(r[2].general);
    EXPECT_EQ(r[2].numBits, 12);

    // Coordinates are floored: -0.5 units is -1.
    GlyphOutline negative;
    negative.contours.push_back(OutlineContour{OutlinePoint{-32, 32}, {}});
    r = Shape(negative);
    EXPECT_EQ(r[0].x, -1);
    EXPECT_EQ(r[0].y, -0);
}

TEST(GlyphShape, QuadraticSplineWithImpliedPointsAndFurtherContours) {
    GlyphOutline outline;
    // Controls (10, 0) and (10, 10) with the implied point between them, ending at (0, 11).
    outline.contours.push_back(
        OutlineContour{P(0, 0), {OutlineCurve{false, {P(10, 0), P(10, 10), P(0, 11)}}}});
    outline.contours.push_back(OutlineContour{P(100, 100), {OutlineCurve{true, {P(200, 100)}}}});
    auto r = Shape(outline);
    ASSERT_EQ(r[1].kind, GlyphRecord::Curved);
    // control (10, 0); anchor midpoint (10, -5)
    EXPECT_EQ(r[1].dx, 10);
    EXPECT_EQ(r[1].dy, 0);
    EXPECT_EQ(r[1].ax, 0);
    EXPECT_EQ(r[1].ay, -5);
    ASSERT_EQ(r[2].kind, GlyphRecord::Curved);
    EXPECT_EQ(r[2].dx, 0);  // control (10, -10) from (10, -5)
    EXPECT_EQ(r[2].dy, -5);
    EXPECT_EQ(r[2].ax, -10);  // anchor (0, -11)
    EXPECT_EQ(r[2].ay, -1);
    EXPECT_EQ(r[3].kind, GlyphRecord::Straight);  // back to the start
    // The second contour moves without style fields.
    ASSERT_EQ(r[4].kind, GlyphRecord::Style);
    EXPECT_TRUE(r[4].moveTo);
    EXPECT_FALSE(r[4].fill1);
    EXPECT_EQ(r[4].x, 100);
    EXPECT_EQ(r[4].y, -100);
}

TEST(GlyphShape, MidpointsTruncateTowardZero) {
    GlyphOutline outline;
    outline.contours.push_back(
        OutlineContour{P(0, 0), {OutlineCurve{false, {P(-3, 5), P(-6, 10), P(9, 9)}}}});
    auto r = Shape(outline);
    // Controls (-3, -5) and (-6, -10) once y points down: the anchor between them is
    // (-9 / 2, -15 / 2) = (-4, -7), not the floor (-5, -8).
    EXPECT_EQ(r[1].dx + r[1].ax, -4);
    EXPECT_EQ(r[1].dy + r[1].ay, -7);
}

TEST(FontCapture, CharactersGivenTwiceAppearOnceInAscendingOrder) {
    FontCapture capture("Liberation Sans", false, false);
    capture.AddCharacters("cabbage");
    capture.AddCode('b');
    capture.AddCode(0x10000 | 'z');             // the low 16 bits count
    capture.AddCharacters("\xF0\x9F\x98\x80");  // U+1F600: beyond the BMP
    EXPECT_EQ(capture.GlyphCodes(), (std::vector<uint16_t>{'a', 'b', 'c', 'e', 'g', 'z'}));
    EXPECT_EQ(capture.SkippedCharacters(), 1);

    test::FontDefinitionFile f = Capture("Liberation Sans", false, false, "cabbage", {'b', 'a'});
    EXPECT_EQ(f.codes, (std::vector<uint16_t>{'a', 'b', 'c', 'e', 'g'}));
}

TEST(FontCapture, SymbolCodesKeepTheirCodeAndDrawTheSymbol) {
    // "Symbol" is a face whose Unicode map holds its own bytes (no U+2022 in it): the
    // bullet U+F0B7 must still draw the face's bullet, under its own code.
    test::FontDefinitionFile f = Capture("Symbol", false, false, "", {0xF0B7, 0xF061, 0x2022});
    ASSERT_EQ(f.codes, (std::vector<uint16_t>{0x2022, 0xF061, 0xF0B7}));

    FontMatch match;
    ASSERT_TRUE(MatchFont("Symbol", false, false, match, nullptr));
    auto face = FontFace::Open(match, "Symbol", nullptr);
    ASSERT_TRUE(face);
    FT_Library library;
    FT_Face raw;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, match.file.c_str(), match.index, &raw), 0);
    struct Case {
        size_t glyph;
        const char* name;
    };
    for (Case c : std::vector<Case>{{2, "bullet"}, {1, "alpha"}}) {
        uint32_t index = FT_Get_Name_Index(raw, c.name);
        ASSERT_NE(index, 0u) << c.name;
        GlyphOutline outline;
        int advance = 0;
        ASSERT_TRUE(face->LoadGlyph(index, outline, advance, nullptr));
        ASSERT_FALSE(outline.contours.empty()) << c.name;
        GlyphShapeWriter expected;
        ASSERT_TRUE(WriteGlyphShape(outline, expected));
        EXPECT_EQ(f.shapes[c.glyph], expected.Bytes()) << c.name;
        EXPECT_EQ(f.advances[c.glyph], advance) << c.name;
    }
    FT_Done_Face(raw);
    FT_Done_FreeType(library);
}

TEST(FontCapture, CharactersTheFaceLacksComeFromTheFontTheSystemDrawsThemWith) {
    // Liberation Sans has no CJK: "漢" comes from the system's CJK font, as in a text
    // of a Latin face holding CJK; "A" stays Liberation Sans's own.
    test::FontDefinitionFile mixed = Capture("Liberation Sans", false, false, "A\xE6\xBC\xA2");
    test::FontDefinitionFile latin = Capture("Liberation Sans", false, false, "A");
    FontMatch cjk;
    ASSERT_TRUE(MatchFontForCharacter("Liberation Sans", false, false, 0x6F22, cjk));
    test::FontDefinitionFile lender = Capture(cjk.family, false, false, "\xE6\xBC\xA2");
    ASSERT_EQ(mixed.codes, (std::vector<uint16_t>{'A', 0x6F22}));
    EXPECT_EQ(mixed.shapes[0], latin.shapes[0]);
    EXPECT_EQ(mixed.advances[0], latin.advances[0]);
    EXPECT_EQ(mixed.shapes[1], lender.shapes[0]);
    EXPECT_EQ(mixed.advances[1], lender.advances[0]);
    EXPECT_GT(mixed.shapes[1].size(), 20u);  // an outline, not an empty glyph
    // The metrics stay the face's own.
    EXPECT_EQ(mixed.ascent, latin.ascent);
    EXPECT_EQ(mixed.descent, latin.descent);
    // A private-use code means what the face says it means: never borrowed.
    test::FontDefinitionFile own = Capture("Liberation Sans", false, false, "", {0xE000});
    test::FontDefinitionFile missing = Capture("Liberation Sans", false, false, "", {0xE001});
    EXPECT_EQ(own.shapes[0], missing.shapes[0]);
}

// A joined form comes from where its letter does: the face's own, or the font lending
// both; never a form beside a letter the face draws itself from elsewhere.
TEST(FontCapture, JoinedFormsComeFromWhereTheirLetterComes) {
    FontCapture own("DejaVu Sans", false, false);
    own.AddFormOf(0x0628, 0xFE91);
    EXPECT_EQ(own.GlyphCodes(), (std::vector<uint16_t>{0xFE91}));

    // Liberation Sans has no Arabic: letter and form are lent by the same font.
    FontMatch letter, form;
    ASSERT_TRUE(MatchFontForCharacter("Liberation Sans", false, false, 0x0628, letter));
    ASSERT_TRUE(MatchFontForCharacter("Liberation Sans", false, false, 0xFE91, form));
    FontCapture lent("Liberation Sans", false, false);
    lent.AddFormOf(0x0628, 0xFE91);
    EXPECT_EQ(lent.GlyphCodes().size(), letter.file == form.file ? 1u : 0u);

    // A letter of the face's own with a form it lacks: nothing.
    FontCapture latin("Liberation Sans", false, false);
    latin.AddFormOf('A', 0xFE91);
    EXPECT_TRUE(latin.GlyphCodes().empty());
}

TEST(FontDefinition, LayoutReadBackFieldByField) {
    test::FontDefinitionFile f = Capture("Liberation Sans", true, true, "AVAWay Tó");
    EXPECT_EQ(f.magic, "fdb ");
    EXPECT_EQ(f.flags, 0x84 | 0x02 | 0x01);
    EXPECT_EQ(f.language, 0);
    EXPECT_EQ(f.name, "Liberation Sans");
    EXPECT_EQ(f.nameLength, 15);
    ASSERT_EQ(f.glyphCount, 8);  // A V W a y space T ó
    EXPECT_EQ(f.offsets[0], 2u * 8 + 2);
    for (const auto& box : f.bounds) {
        EXPECT_EQ(box.nbits, 12u);
        EXPECT_EQ(box.xMin, -1023);
        EXPECT_EQ(box.xMax, 1024);
        EXPECT_EQ(box.yMin, -1023);
        EXPECT_EQ(box.yMax, 1024);
    }
    // Liberation Sans: Windows ascent 1854, descent 434, line gap 67 of 2048.
    EXPECT_EQ(f.ascent, 927);
    EXPECT_EQ(f.descent, 217);
    EXPECT_EQ(f.leading, 34);
    for (const auto& shape : f.shapes)
        EXPECT_NO_THROW(DecodeGlyph(shape));
    // "AV" and "Ay" kern in Liberation Sans; every pair lies within the glyph set.
    EXPECT_GT(f.kerningCount, 0);
    for (const auto& k : f.kerning) {
        EXPECT_NE(std::find(f.codes.begin(), f.codes.end(), k.first), f.codes.end());
        EXPECT_NE(std::find(f.codes.begin(), f.codes.end(), k.second), f.codes.end());
        EXPECT_NE(k.adjustment, 0);
    }
}

TEST(FontDefinition, KerningOutsideTheGlyphSetIsDroppedAndCountsOnlyKeptPairs) {
    FontDefinition font;
    font.codes = {'A', 'V'};
    font.offsets = {0, 0};
    font.advances = {10, 20};
    font.kerning = {{'A', 'V', -70}, {'A', 'W', -50}, {'Q', 'V', 5}, {'V', 'A', -65536 - 3}};
    auto f = ReadFontDefinition(EncodeFontDefinition(font));
    ASSERT_EQ(f.kerningCount, 2);
    EXPECT_EQ(f.kerning[0].adjustment, -70);
    EXPECT_EQ(f.kerning[1].adjustment, -3);  // low 16 bits

    // More than 65535 kept pairs: the first 65535.
    font.kerning.assign(70000, KerningPair{'A', 'V', 1});
    f = ReadFontDefinition(EncodeFontDefinition(font));
    EXPECT_EQ(f.kerningCount, 65535);
}

TEST(FontDefinition, NameLengthByteAndCutAtACharacterBoundary) {
    struct Case {
        std::string face;
        size_t written;
    };
    std::string e = "\xC3\xA9";        // é, two bytes
    std::string han = "\xE5\xAE\x8B";  // 宋, three bytes
    std::vector<Case> cases = {{"Liberation Sans", 15},
                               {std::string(255, 'x'), 255},
                               {std::string(300, 'x'), 255},
                               {[&] {
                                    std::string s;
                                    for (int i = 0; i < 150; ++i)
                                        s += e;
                                    return s;
                                }(),
                                254},
                               {[&] {
                                    std::string s;
                                    for (int i = 0; i < 100; ++i)
                                        s += han;
                                    return s;
                                }(),
                                255},
                               {"x" +
                                    [&] {
                                        std::string s;
                                        for (int i = 0; i < 100; ++i)
                                            s += han;
                                        return s;
                                    }(),
                                253}};
    for (const Case& c : cases) {
        FontDefinition font;
        font.name = c.face;
        auto f = ReadFontDefinition(EncodeFontDefinition(font));
        EXPECT_EQ(f.nameLength, c.written) << c.face.size();
        EXPECT_EQ(f.name, c.face.substr(0, c.written));
    }
}

TEST(FontDefinition, LargeGlyphSetsUseWideOffsets) {
    // 1500 Chinese characters: far more than 64 KB of shapes.
    std::string text;
    for (uint32_t c = 0x4E00; c < 0x4E00 + 1500; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    test::FontDefinitionFile f = Capture("WenQuanYi Zen Hei", false, false, text);
    EXPECT_TRUE(f.wideOffsets());
    EXPECT_EQ(f.glyphCount, 1500);
    EXPECT_EQ(f.offsets[0], 4u * 1500 + 4);
    EXPECT_GT(f.codeTableOffset, 0xFFFFu);

    // A small set keeps 16-bit offsets.
    EXPECT_FALSE(Capture("WenQuanYi Zen Hei", false, false, text.substr(0, 30)).wideOffsets());
}

TEST(FontDefinition, EmptyFontIsValid) {
    test::FontDefinitionFile f = Capture("Liberation Sans", false, false, "");
    EXPECT_EQ(f.glyphCount, 0);
    EXPECT_EQ(f.codeTableOffset, 2u);
    EXPECT_EQ(f.kerningCount, 0);
}

TEST(FontCapture, FailedWriteRemovesTheOlderFileOfThatName) {
    // The file name leaves no room for the temporary name beside it, so the write fails
    // even for root; the stale file of the same name must not survive.
    std::string dir = test::MakeTempDir("stale");
    std::string path = dir + "/" + std::string(250, 'f');
    test::WriteFile(path, "fdb stale");
    FontCapture capture("Liberation Sans", false, false);
    capture.AddCharacters("abc");
    std::string error;
    EXPECT_FALSE(capture.WriteFontDefinition(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::ifstream(path).good());

    // A folder that cannot exist (its parent is a regular file).
    test::WriteFile(dir + "/file", "x");
    EXPECT_FALSE(capture.WriteFontDefinition(dir + "/file/sub/font.fdb", &error));
}

}  // namespace
}  // namespace lv
