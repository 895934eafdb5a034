#pragma once

#include <cstdint>
#include <string>

namespace lv {

// The font file fontconfig chooses for a face name and style, with the style it says
// must be synthesised because the file does not carry it.
struct FontMatch {
    std::string file;       // path of the font file
    int index = 0;          // face index inside the file (TrueType collections)
    std::string family;     // the family fontconfig settled on (e.g. "Liberation Sans" for Arial)
    bool embolden = false;  // bold asked for, but the file is not bold
    // Synthetic slant: the 2 × 2 matrix fontconfig gives (xy is the shear of an oblique).
    bool hasMatrix = false;
    double xx = 1, xy = 0, yx = 0, yy = 1;
};

// Asks fontconfig for an outline font (never a bitmap-only one) for `face` at weight 800
// when `bold`, else 400 (the OpenType scale), upright or italic. A face the system lacks
// gives fontconfig's substitute. The fallback face SimSun (also under its Chinese name)
// asks for a font covering Simplified Chinese; StarSymbol is OpenSymbol, as the office
// draws it. Returns false with the reason in *error
// when no outline font is configured at all. Safe to call from several threads.
bool MatchFont(const std::string& face, bool bold, bool italic, FontMatch& match,
               std::string* error);

// The font fontconfig chooses, as above, for one character that the face's own font
// lacks: the best match for the face and style among the outline fonts that hold the
// character. False when no configured outline font holds it.
bool MatchFontForCharacter(const std::string& face, bool bold, bool italic, uint32_t code,
                           FontMatch& match);

}  // namespace lv
