#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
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
