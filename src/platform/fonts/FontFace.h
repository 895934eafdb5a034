#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/FontMatch.h"
#include "platform/fonts/GlyphOutline.h"

namespace lv {

// Metrics of a face at the 1024-unit em, as the Windows engine reports them: the OS/2
// Windows ascent and descent, and as external leading what the typographic line gap
// adds beyond them.
struct FontMetrics {
    int ascent = 0, descent = 0, externalLeading = 0;
};

// A kerning pair between two character codes, in units of the 1024-unit em.
struct KerningPair {
    uint16_t first = 0, second = 0;
    int32_t amount = 0;
};

// One font file opened with FreeType at an em of 1024 units, with the synthetic bold
// and slant of its fontconfig match applied to outlines and advances. Each FontFace has
// its own FreeType library, so faces may be used on different threads at once.
class FontFace {
public:
    // `face` is the name the deck asked for (it tells a Wingdings bullet from a Symbol
    // one). Returns nullptr with the reason in *error when the file cannot be read.
    static std::unique_ptr<FontFace> Open(const FontMatch& match, const std::string& face,
                                          std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The glyph drawn for a UTF-16 code unit; a character the face lacks gives 0, the
    // missing glyph. Symbol-font codes U+F000..U+F0FF are looked up, in this order, in the
    // face's symbol character map (the code, then its low byte); in a map indexed by the
    // font's own symbol bytes (low byte); through their Unicode equivalent (or the code
    // itself when it has none); and by the glyph names of the symbol.
    uint32_t GlyphIndex(uint32_t code) const;

    // The outline (26.6, y up) and the advance (whole units) of a glyph. False with the
    // reason when FreeType cannot load it as an outline.
    bool LoadGlyph(uint32_t glyphIndex, GlyphOutline& outline, int& advance,
                   std::string* error) const;

    FontMetrics Metrics() const;

    // The face's kerning pairs among the given codes (first and second both in the list),
    // ordered by first then second code; pairs of amount 0 are left out.
    std::vector<KerningPair> Kerning(const std::vector<uint16_t>& codes) const;

    bool hasSymbolMap() const;
    const std::string& file() const;

    struct Impl;

private:
    explicit FontFace(std::unique_ptr<Impl> impl);
    uint32_t SymbolGlyphIndex(uint32_t code) const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lv
