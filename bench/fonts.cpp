// Font capture against FreeType's own outline walk: 300 distinct characters of a TrueType
// and of a CFF font, time per glyph and the ratio (see bench/README.md).

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "compose/FontCapture.h"
#include "compose/WriteGlyphShape.h"
#include "platform/AppIdentity.h"
#include "platform/fonts/FontFace.h"
#include "platform/fonts/FontMatch.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

template <typename F>
double Best(int runs, F f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t = Clock::now();
        f();
        best = std::min(best, Seconds(t));
    }
    return best;
}

// The first 300 characters from U+0021 up that the file draws.
std::vector<uint32_t> Characters(FT_Face face) {
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x21; c < 0x10000 && codes.size() < 300; ++c) {
        if (FT_Get_Char_Index(face, c))
            codes.push_back(c);
    }
    return codes;
}

// FNV-1a of the glyph stream, so that runs before and after a change of the conversion can
// be checked for the same bytes at a glance.
uint64_t Checksum(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

int MoveTo(const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}
int LineTo(const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}
int ConicTo(const FT_Vector*, const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}
int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) {
    return ++*static_cast<int*>(n), 0;
}

void Run(const char* label, const std::string& family, int runs) {
    lv::FontMatch match;
    std::string error;
    if (!lv::MatchFont(family, false, false, match, &error)) {
        std::printf("%s: %s\n", label, error.c_str());
        return;
    }
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    if (FT_New_Face(library, match.file.c_str(), match.index, &face)) {
        std::printf("%s: can't open %s\n", label, match.file.c_str());
        return;
    }
    FT_Set_Pixel_Sizes(face, 1024, 1024);
    std::vector<uint32_t> codes = Characters(face);
    std::vector<uint32_t> glyphs;
    for (uint32_t c : codes)
        glyphs.push_back(FT_Get_Char_Index(face, c));

    // FreeType alone: load each glyph unhinted at the 1024 em and walk its outline.
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    int segments = 0;
    double freetype = Best(runs, [&] {
        for (uint32_t g : glyphs) {
            FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &segments);
        }
    });

    // Ours: the same glyphs loaded, converted to contours and written as glyph shapes.
    auto ours = lv::FontFace::Open(match, family, &error);
    lv::GlyphShapeWriter stream;
    double glyphTime = Best(runs, [&] {
        stream = lv::GlyphShapeWriter{};
        lv::GlyphOutline outline;
        int advance = 0;
        for (uint32_t c : codes) {
            ours->LoadGlyph(ours->GlyphIndex(c), outline, advance, nullptr);
            lv::WriteGlyphShape(outline, stream);
        }
    });

    // The whole capture: font lookup, glyphs, kerning pairs, metrics, file layout.
    double whole = Best(runs, [&] {
        lv::FontCapture capture(family, false, false);
        for (uint32_t c : codes)
            capture.AddCode(c);
        lv::FontDefinition font;
        capture.BuildFontDefinition(font, nullptr);
        lv::EncodeFontDefinition(font);
    });

    double n = static_cast<double>(codes.size());
    std::printf("%s (%s, %zu glyphs, %zu shape bytes, FNV-1a %016llx)\n", label, match.file.c_str(),
                codes.size(), stream.Length(),
                static_cast<unsigned long long>(Checksum(stream.Bytes())));
    std::printf("  FreeType load + decompose   %7.2f us/glyph\n", freetype / n * 1e6);
    std::printf("  glyph conversion            %7.2f us/glyph   ratio %.2f (goal <= 3)\n",
                glyphTime / n * 1e6, glyphTime / freetype);
    std::printf("  whole capture               %7.2f us/glyph   ratio %.2f\n", whole / n * 1e6,
                whole / freetype);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

int main(int argc, char** argv) {
    lv::SetApplicationIdentity();
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    Run("TrueType", "Liberation Sans", runs);
    Run("CFF", "Nimbus Sans", runs);
    return 0;
}
