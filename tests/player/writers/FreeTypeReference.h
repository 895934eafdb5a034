#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/FontMatch.h"

// The reference that fonts.test.mjs compares Ruffle's text with: strings drawn straight by
// FreeType from the font file fontconfig chose, unhinted, at the em height given, black
// on white, each glyph at its exact (sub-pixel) pen position.
namespace lv::player {

struct GreyPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;  // rows top to bottom, 0 black .. 255 white
    // Binary PGM (P5), which the test reads without a decoder.
    std::vector<uint8_t> ToPgm() const;
};

class FreeTypeReference {
public:
    // Opens the face of `match` at an em of `emPixels` pixels; throws when it cannot.
    FreeTypeReference(const FontMatch& match, double emPixels);
    ~FreeTypeReference();
    FreeTypeReference(const FreeTypeReference&) = delete;
    FreeTypeReference& operator=(const FreeTypeReference&) = delete;

    // Draws UTF-16 `text` with its origin at (x, baseline): glyphs composited one over
    // the other as coverage (1 - a)(1 - b), the pen moved by FreeType's unhinted advances
    // and the face's kerning, synthetic bold and slant applied as the match asks. Returns
    // the pen positions (x of every glyph's origin, then of the end).
    std::vector<double> Draw(GreyPicture& picture, const std::u16string& text, double x,
                             double baseline) const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace lv::player
