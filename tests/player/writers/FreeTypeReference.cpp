/*
 * Draws UTF-16 strings with FreeType into a grey picture and writes that picture as binary PGM.
 * The constructor opens the matched face, sets its size so that one point is one pixel, and keeps
 * the face's first Unicode and MS Symbol charmaps. Draw maps each unit to a glyph through
 * Impl::glyphOf, adds kerning, applies bold, matrix and the sub-pixel pen offset, renders, and
 * multiplies each coverage into a buffer of uncovered paper that is written back to the picture at
 * the end. glyphOf switches the active charmap of the one shared face.
 */
#include "FreeTypeReference.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lv::player {

// The header is "P5", the width and height, and 255, each ended by a line feed; a 640 × 120
// picture gets 15 header bytes, then its 76800 grey bytes unchanged.
std::vector<uint8_t> GreyPicture::ToPgm() const {
    std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), grey.begin(), grey.end());
    return out;
}

// Owned through impl_; library and face live until the destructor. unicode and symbol stay null
// when the face lacks that encoding, and em scales kerning and bold.
struct FreeTypeReference::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_CharMap unicode = nullptr, symbol = nullptr;
    FontMatch match;
    double em = 0;

    // The glyph of a UTF-16 unit. The symbol-font bullet U+F0B7 is the face's symbol map
    // entry when it has one, else U+2022, else the glyph named "bullet" (symbol fonts
    // whose Unicode map holds their own byte codes); a character the face lacks is glyph
    // 0, its missing glyph.
    FT_UInt glyphOf(char16_t code) const {
        // The symbol map is tried at the full code, then at its low byte, so U+F0B7 is looked up
        // as 0xF0B7 and then as 0xB7.
        if (code >= 0xF000 && code <= 0xF0FF) {
            if (symbol) {
                FT_Set_Charmap(face, symbol);
                FT_UInt g = FT_Get_Char_Index(face, code);
                if (!g)
                    g = FT_Get_Char_Index(face, code & 0xFF);
                if (g)
                    return g;
            }
            // Only the bullet has fallbacks; any other private-use code missing from the symbol
            // map goes on to the Unicode lookup below.
            if (code == 0xF0B7) {
                FT_Set_Charmap(face, unicode);
                FT_UInt g = unicode ? FT_Get_Char_Index(face, 0x2022) : 0;
                if (!g && FT_HAS_GLYPH_NAMES(face))
                    g = FT_Get_Name_Index(face, "bullet");
                return g;
            }
        }
        // A face without a Unicode map draws every ordinary character as glyph 0.
        if (!unicode)
            return 0;
        // The map is set on each call because the symbol branch may have left the symbol map
        // active on the shared face.
        FT_Set_Charmap(face, unicode);
        return FT_Get_Char_Index(face, code);
    }
};

FreeTypeReference::FreeTypeReference(const FontMatch& match, double emPixels) : impl_(new Impl) {
    Impl& d = *impl_;
    d.match = match;
    d.em = emPixels;
    // The size is 26.6 fixed point at 72 dpi, so an em of 40 pixels is 2560 units. On failure the
    // library and Impl are freed here, because a destructor never runs for a constructor that
    // throws.
    if (FT_Init_FreeType(&d.library) ||
        FT_New_Face(d.library, match.file.c_str(), match.index, &d.face) ||
        FT_Set_Char_Size(d.face, static_cast<FT_F26Dot6>(std::lround(emPixels * 64)), 0, 72, 72)) {
        if (d.library)
            FT_Done_FreeType(d.library);
        delete impl_;
        throw std::runtime_error("FreeType cannot open " + match.file);
    }
    // The first map of each encoding is kept; later duplicates are ignored.
    for (int i = 0; i < d.face->num_charmaps; ++i) {
        FT_CharMap map = d.face->charmaps[i];
        if (map->encoding == FT_ENCODING_UNICODE && !d.unicode)
            d.unicode = map;
        if (map->encoding == FT_ENCODING_MS_SYMBOL && !d.symbol)
            d.symbol = map;
    }
}

FreeTypeReference::~FreeTypeReference() {
    // The face is released before the library that owns it.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
    delete impl_;
}

std::vector<double> FreeTypeReference::Draw(GreyPicture& picture, const std::u16string& text,
                                            double x, double baseline) const {
    const Impl& d = *impl_;
    // Coverage of the paper left uncovered, composited glyph over glyph.
    std::vector<double> paper(picture.grey.size());
    for (size_t i = 0; i < paper.size(); ++i)
        paper[i] = picture.grey[i] / 255.0;
    // Kerning is read unscaled, in design units: with an em of 40 and 2048 units per em, a kern of
    // −150 moves the pen by −2.93 pixels.
    double perUnit = d.em / d.face->units_per_EM;  // pixels per font design unit
    std::vector<double> pens;
    double pen = x;
    FT_UInt previous = 0;
    for (char16_t code : text) {
        FT_UInt glyph = d.glyphOf(code);
        if (previous && FT_HAS_KERNING(d.face)) {
            FT_Vector k{0, 0};
            if (!FT_Get_Kerning(d.face, previous, glyph, FT_KERNING_UNSCALED, &k))
                pen += k.x * perUnit;
        }
        // Recorded after kerning, so pens[i] is the origin where glyph i is drawn.
        pens.push_back(pen);
        // Without hinting or embedded bitmaps, the outlines keep exact shapes that can be
        // emboldened, transformed and shifted below.
        if (FT_Load_Glyph(d.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
            throw std::runtime_error("FreeType cannot load a glyph of " + d.match.file);
        FT_GlyphSlot slot = d.face->glyph;
        // linearHoriAdvance is 16.16 fixed point in pixels at the set size, unrounded.
        double advance = slot->linearHoriAdvance / 65536.0;
        if (d.match.embolden) {
            // The synthetic bold of the capture: strokes 1/24 em thicker, advance one
            // 1024th of the em wider.
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(std::lround(d.em * 64 / 24)));
            advance += d.em / 1024;
        }
        if (d.match.hasMatrix) {
            // Each entry becomes 16.16 fixed point: 0.2 becomes 13107.
            FT_Matrix m{static_cast<FT_Fixed>(std::lround(d.match.xx * 65536)),
                        static_cast<FT_Fixed>(std::lround(d.match.xy * 65536)),
                        static_cast<FT_Fixed>(std::lround(d.match.yx * 65536)),
                        static_cast<FT_Fixed>(std::lround(d.match.yy * 65536))};
            FT_Outline_Transform(&slot->outline, &m);
        }
        // The sub-pixel part of the pen goes into the outline, the whole pixels into the
        // bitmap's place.
        double whole = std::floor(pen);
        // For a pen at 20.3 the outline moves by lround(0.3 × 64) = 19 units and the bitmap is
        // placed from column 20.
        FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround((pen - whole) * 64)),
                             0);
        // Normal mode gives 8-bit anti-aliased coverage, 0 to 255.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL))
            throw std::runtime_error("FreeType cannot render a glyph of " + d.match.file);
        const FT_Bitmap& bitmap = slot->bitmap;
        int left = static_cast<int>(whole) + slot->bitmap_left;
        // bitmap_top counts rows up from the baseline, so the bitmap's first row sits that far
        // above it.
        int top = static_cast<int>(std::lround(baseline)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                // Ink outside the picture stops the writer instead of being clipped, so no
                // reference silently loses ink.
                if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    throw std::runtime_error("a reference glyph leaves the picture");
                double a = bitmap.buffer[row * bitmap.pitch + col] / 255.0;
                // Multiplying the uncovered shares composites glyph over glyph: two overlaps of
                // coverage 0.5 leave 0.25, grey 64.
                paper[static_cast<size_t>(py) * picture.width + px] *= 1 - a;
            }
        }
        pen += advance;
        previous = glyph;
    }
    // pens ends up one longer than text; its last entry is the pen after the final advance.
    pens.push_back(pen);
    for (size_t i = 0; i < paper.size(); ++i)
        picture.grey[i] = static_cast<uint8_t>(std::lround(std::clamp(paper[i], 0.0, 1.0) * 255));
    return pens;
}

}  // namespace lv::player
