#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontMatch.h"
#include "platform/fonts/GlyphOutline.h"
#include "platform/fonts/SymbolCodes.h"

namespace lv {
namespace {

FontMatch Match(const std::string& face, bool bold, bool italic) {
    FontMatch m;
    std::string error;
    EXPECT_TRUE(MatchFont(face, bold, italic, m, &error)) << error;
    return m;
}

TEST(MatchFont, SubstitutesAndSyntheticStyles) {
    struct Case {
        std::string face;
        bool bold, italic;
        std::string family;
        bool embolden, slanted;
    };
    std::vector<Case> cases = {
        {"Arial", false, false, "Liberation Sans", false, false},
        {"Arial", true, true, "Liberation Sans", false, false},  // real bold italic file
        {"Calibri", true, false, "Carlito", false, false},
        {"SimSun", false, false, "WenQuanYi Zen Hei", false, false},
        {"\xE5\xAE\x8B\xE4\xBD\x93", true, true, "WenQuanYi Zen Hei", true, true},
        // The office's bullets under the symbol font's former name, as the office draws them.
        {"StarSymbol", false, false, "OpenSymbol", false, false},
        {"starsymbol", false, false, "OpenSymbol", false, false},
    };
    for (const Case& c : cases) {
        FontMatch m = Match(c.face, c.bold, c.italic);
        EXPECT_EQ(m.family, c.family) << c.face;
        EXPECT_EQ(m.embolden, c.embolden) << c.face;
        EXPECT_EQ(m.hasMatrix, c.slanted) << c.face;
        if (c.slanted) {
            EXPECT_GT(m.xy, 0);
        }
    }
}

TEST(FontFace, SyntheticBoldWidensAndSlantLeansTheGlyph) {
    FontMatch regular = Match("WenQuanYi Zen Hei", false, false);
    FontMatch boldItalic = Match("WenQuanYi Zen Hei", true, true);
    auto a = FontFace::Open(regular, "WenQuanYi Zen Hei", nullptr);
    auto b = FontFace::Open(boldItalic, "WenQuanYi Zen Hei", nullptr);
    ASSERT_TRUE(a && b);
    GlyphOutline oa, ob;
    int advanceA = 0, advanceB = 0;
    ASSERT_TRUE(a->LoadGlyph(a->GlyphIndex('l'), oa, advanceA, nullptr));
    ASSERT_TRUE(b->LoadGlyph(b->GlyphIndex('l'), ob, advanceB, nullptr));
    EXPECT_EQ(advanceB, advanceA + 1);
    auto maxX = [](const GlyphOutline& o) {
        int32_t m = INT32_MIN;
        for (const auto& c : o.contours) {
            m = std::max(m, c.start.x);
            for (const auto& k : c.curves)
                for (const auto& p : k.points)
                    m = std::max(m, p.x);
        }
        return m;
    };
    EXPECT_GT(maxX(ob), maxX(oa) + 64 * 40);  // the top leans right and strokes are fatter
}

TEST(FontFace, SymbolCodesAndMissingCharacters) {
    // DejaVu Sans has no symbol map: U+F0B7 draws U+2022.
    auto dejavu = FontFace::Open(Match("DejaVu Sans", false, false), "Symbol", nullptr);
    ASSERT_TRUE(dejavu);
    EXPECT_FALSE(dejavu->hasSymbolMap());
    EXPECT_EQ(dejavu->GlyphIndex(0xF0B7), dejavu->GlyphIndex(0x2022));
    EXPECT_NE(dejavu->GlyphIndex(0x2022), 0u);
    // A character the face lacks takes the missing glyph.
    EXPECT_EQ(dejavu->GlyphIndex(0xE0FF), 0u);
    GlyphOutline notdef;
    int advance = 0;
    ASSERT_TRUE(dejavu->LoadGlyph(0, notdef, advance, nullptr));
    EXPECT_FALSE(notdef.contours.empty());

    struct Case {
        uint32_t code;
        const char* face;
        uint32_t unicode;
    };
    for (Case c : std::vector<Case>{{0xF0B7, "Symbol", 0x2022},
                                    {0xF061, "Symbol", 0x03B1},
                                    {0xF0A7, "Wingdings", 0x25AA},
                                    {0xF0D8, "Wingdings 2", 0x27A2},
                                    {0xF0FC, "Wingdings", 0x2714},
                                    {0xF080, "Symbol", 0},
                                    {0x2022, "Symbol", 0}})
        EXPECT_EQ(SymbolCodeToUnicode(c.code, c.face), c.unicode) << std::hex << c.code;
}

// The face's own view of a glyph, read with FreeType beside FontFace.
class RawFace {
public:
    explicit RawFace(const std::string& file) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, file.c_str(), 0, &face_), 0) << file;
    }
    ~RawFace() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    std::string Name(uint32_t glyph) const {
        char name[64] = "";
        if (FT_HAS_GLYPH_NAMES(face_))
            FT_Get_Glyph_Name(face_, glyph, name, sizeof name);
        return name;
    }
    // Every (code, glyph) of the face's first Unicode map.
    std::vector<std::pair<uint32_t, uint32_t>> UnicodeMap() const {
        std::vector<std::pair<uint32_t, uint32_t>> map;
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0)
            return map;
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face_, &glyph); glyph;
             c = FT_Get_Next_Char(face_, c, &glyph))
            map.emplace_back(static_cast<uint32_t>(c), glyph);
        return map;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

bool HasInk(const FontFace& face, uint32_t glyph) {
    GlyphOutline outline;
    int advance = 0;
    return face.LoadGlyph(glyph, outline, advance, nullptr) && !outline.contours.empty();
}

// How the deck names the face, and the font it is drawn with: a fontconfig match of a
// face name, or a font file opened directly.
struct Source {
    std::string requested, font;
    bool isFile;
};

std::unique_ptr<FontFace> OpenSource(const Source& s, std::string& file) {
    FontMatch m;
    if (s.isFile)
        m.file = s.font;
    else
        m = Match(s.font, false, false);
    file = m.file;
    std::string error;
    auto face = FontFace::Open(m, s.requested, &error);
    EXPECT_TRUE(face) << error;
    return face;
}

const char kSymbolsType1[] = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.t1";

TEST(FontFace, SymbolCodesFindTheSymbolInEveryKindOfFace) {
    struct Case {
        Source source;
        uint32_t code;
        // The glyph must carry this name, or (when empty) be the face's glyph for `same`.
        std::string name;
        uint32_t same;
    };
    const Source symbol{"Symbol", "Symbol", false};  // Standard Symbols PS (CFF)
    const Source symbolType1{"Symbol", kSymbolsType1, true};
    const Source wingdings{"Wingdings", "Wingdings", false};
    const Source openSymbol{"OpenSymbol", "OpenSymbol", false};
    const Source latin{"Symbol", "Liberation Sans", false};
    const Source wingdingsInSymbols{"Wingdings", kSymbolsType1, true};
    std::vector<Case> cases = {
        // Unicode map holding the font's own bytes, no symbol map, no U+2022.
        {symbol, 0xF0B7, "bullet", 0},
        {symbol, 0xF061, "alpha", 0},
        {symbol, 0xF0A7, "club", 0},
        // U+00AE's code in this map is the byte of the right arrow.
        {symbol, 0xF0D2, "registerserif", 0},
        {symbol, 0xF0E5, "summation", 0},
        // The same font as Type 1: its built-in encoding.
        {symbolType1, 0xF0B7, "bullet", 0},
        {symbolType1, 0xF0D8, "logicalnot", 0},
        // Faces with Unicode maps draw the Unicode equivalent.
        {wingdings, 0xF0A7, "", 0x25AA},
        {wingdings, 0xF0FC, "", 0x2714},
        {wingdings, 0xF09F, "", 0x2022},
        {wingdings, 0xF06C, "", 0x25CF},
        {openSymbol, 0xF0B7, "bullet", 0x2022},
        {openSymbol, 0xF0A7, "", 0x2663},
        {latin, 0xF0B7, "bullet", 0x2022},
        {latin, 0xF061, "", 0x03B1},
        // A Wingdings bullet in a Symbol-encoded font: found by its name, not its byte.
        {wingdingsInSymbols, 0xF09F, "bullet", 0},
    };
    for (const Case& c : cases) {
        std::string file;
        auto face = OpenSource(c.source, file);
        ASSERT_TRUE(face);
        RawFace raw(file);
        char code[8];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c.code));
        std::string label = c.source.requested + " in " + file + " U+" + code;
        uint32_t glyph = face->GlyphIndex(c.code);
        EXPECT_NE(glyph, 0u) << label;
        EXPECT_TRUE(HasInk(*face, glyph)) << label;
        if (!c.name.empty()) {
            EXPECT_EQ(raw.Name(glyph), c.name) << label;
        }
        if (c.same) {
            EXPECT_EQ(glyph, face->GlyphIndex(c.same)) << label;
        }
    }
}

TEST(FontFace, SymbolCodesWithoutAGlyphTakeTheMissingGlyph) {
    struct Case {
        Source source;
        uint32_t code;
    };
    std::vector<Case> cases = {
        {{"Symbol", "Liberation Sans", false}, 0xF080},  // no equivalent
        {{"Wingdings", kSymbolsType1, true}, 0xF0B7},    // not a Wingdings bullet
        {{"Wingdings", kSymbolsType1, true}, 0xF061},    // nor is this
        {{"Symbol", "Liberation Sans", false}, 0xF0BD},  // U+23D0, not in the face
    };
    for (const Case& c : cases) {
        std::string file;
        auto face = OpenSource(c.source, file);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->GlyphIndex(c.code), 0u) << file << " " << std::hex << c.code;
    }
}

TEST(FontFace, OrdinaryCharactersUseTheUnicodeMapAsItIs) {
    // Including the symbol faces, whose maps hold their own bytes: 'a' stays the glyph
    // the map gives for 'a'.
    for (const Source& s : std::vector<Source>{{"Liberation Sans", "Liberation Sans", false},
                                               {"Symbol", "Symbol", false},
                                               {"Symbol", kSymbolsType1, true},
                                               {"OpenSymbol", "OpenSymbol", false}}) {
        std::string file;
        auto face = OpenSource(s, file);
        ASSERT_TRUE(face);
        auto map = RawFace(file).UnicodeMap();
        EXPECT_FALSE(map.empty()) << file;
        for (const auto& [code, glyph] : map) {
            if (code < 0x10000 && !IsSymbolCode(code)) {
                ASSERT_EQ(face->GlyphIndex(code), glyph) << file << " " << std::hex << code;
            }
        }
    }
}

// Outline conversion on hand-made FreeType outlines.
GlyphOutline Convert(std::vector<FT_Vector> points, std::vector<char> tags) {
    FT_Outline outline{};
    short end = static_cast<short>(points.size() - 1);
    outline.n_contours = 1;
    outline.n_points = static_cast<short>(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = reinterpret_cast<decltype(outline.contours)>(&end);
    GlyphOutline out;
    ConvertOutline(outline, out);
    return out;
}

TEST(ConvertOutline, ContourStartingOffCurve) {
    // off (0,0), on (64,0), off (64,64): starts at the first on-curve point and closes
    // through the trailing control on the start point.
    GlyphOutline o = Convert({{0, 0}, {64, 0}, {64, 64}}, {0, 1, 0});
    ASSERT_EQ(o.contours.size(), 1u);
    const OutlineContour& c = o.contours[0];
    EXPECT_EQ(c.start, (OutlinePoint{64, 0}));
    ASSERT_EQ(c.curves.size(), 1u);
    EXPECT_FALSE(c.curves[0].line);
    EXPECT_EQ(c.curves[0].points, (std::vector<OutlinePoint>{{64, 64}, {0, 0}, {64, 0}}));

    // All controls: the start is implied between the last and the first.
    o = Convert({{0, 0}, {128, 0}, {128, 128}, {0, 128}}, {0, 0, 0, 0});
    EXPECT_EQ(o.contours[0].start, (OutlinePoint{0, 64}));
    EXPECT_EQ(o.contours[0].curves[0].points.size(), 5u);
}

TEST(ConvertOutline, CubicsBecomeQuadraticsCloseToTheCurve) {
    // A quarter-circle-like cubic of radius 1000 units.
    const int r = 1000 * 64;
    const int k = static_cast<int>(r * 0.5523);
    GlyphOutline o = Convert({{r, 0}, {r, k}, {k, r}, {0, r}, {0, 0}}, {1, 2, 2, 1, 1});
    const OutlineContour& c = o.contours[0];
    ASSERT_GE(c.curves.size(), 3u);
    OutlinePoint from = c.start;
    double worst = 0;
    for (const auto& curve : c.curves) {
        if (curve.line)
            break;
        ASSERT_EQ(curve.points.size(), 2u);
        for (int i = 0; i <= 8; ++i) {
            double t = i / 8.0, u = 1 - t;
            double x = u * u * from.x + 2 * u * t * curve.points[0].x + t * t * curve.points[1].x;
            double y = u * u * from.y + 2 * u * t * curve.points[0].y + t * t * curve.points[1].y;
            worst = std::max(worst, std::abs(std::hypot(x, y) - r));
        }
        from = curve.points[1];
    }
    EXPECT_EQ(from, (OutlinePoint{0, r}));
    // The cubic itself is within 0.03 % of the circle; the quadratics stay within a unit.
    EXPECT_LT(worst, 0.0003 * r + 64);
}

}  // namespace
}  // namespace lv
