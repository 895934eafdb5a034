#include "platform/fonts/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/fonts/SymbolCodes.h"
#include "platform/fonts/SymbolGlyphNames.h"

namespace lv {

namespace {

constexpr int kEm = 1024;

std::string FreeTypeError(FT_Error code) {
    const char* text = FT_Error_String(code);
    return text ? text : "FreeType error " + std::to_string(code);
}

}  // namespace

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_CharMap unicodeMap = nullptr;
    FT_CharMap symbolMap = nullptr;
    // A map indexed by the symbol font's own bytes (see findByteMap); may be unicodeMap.
    FT_CharMap byteMap = nullptr;
    std::string file;
    std::string requestedFace;
    bool embolden = false;
    bool slant = false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};

    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    // Font design units to 1024-unit em units, rounded.
    int scale(long units) const {
        return static_cast<int>(std::lround(static_cast<double>(units) * kEm / face->units_per_EM));
    }
    uint32_t lookUp(FT_CharMap map, uint32_t code) const {
        if (!map)
            return 0;
        if (face->charmap != map)
            FT_Set_Charmap(face, map);
        return FT_Get_Char_Index(face, code);
    }
    bool glyphNamed(uint32_t index, const std::vector<std::string>& names) const {
        char name[64];
        if (FT_Get_Glyph_Name(face, index, name, sizeof name) != 0)
            return false;
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Whether `map` is indexed by the symbol bytes of the requested face: the glyphs it
    // gives for them carry the names of those symbols ("alpha" at 0x61, "bullet" at
    // 0xB7), as in a symbol-encoded Type 1 or CFF font whose Unicode map holds the font's
    // own codes: at least 16 of them, and 9 in 10 of the glyphs found (a font may name a
    // few glyphs its own way). A text font's map agrees only on digits and punctuation.
    bool carriesSymbolBytes(FT_CharMap map) const {
        int present = 0, named = 0;
        for (uint32_t byte = 0x20; byte <= 0xFF; ++byte) {
            std::vector<std::string> names = SymbolGlyphNames(0xF000 | byte, requestedFace);
            uint32_t index = names.empty() ? 0 : lookUp(map, byte);
            if (!index)
                continue;
            ++present;
            if (glyphNamed(index, names))
                ++named;
        }
        return named >= 16 && named * 10 >= present * 9;
    }
    // The first of the font's built-in (Adobe) encodings and its Unicode map that carries
    // the symbol bytes, or nullptr.
    FT_CharMap findByteMap() const {
        if (!FT_HAS_GLYPH_NAMES(face))
            return nullptr;
        for (int i = 0; i < face->num_charmaps; ++i) {
            FT_CharMap map = face->charmaps[i];
            bool adobe = map->encoding == FT_ENCODING_ADOBE_CUSTOM ||
                         map->encoding == FT_ENCODING_ADOBE_STANDARD;
            if ((adobe || map == unicodeMap) && carriesSymbolBytes(map))
                return map;
        }
        return nullptr;
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const FontMatch& match, const std::string& face,
                                         std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->file = match.file;
    impl->requestedFace = face;
    FT_Error e = FT_Init_FreeType(&impl->library);
    if (e)
        return fail("FreeType could not start: " + FreeTypeError(e));
    e = FT_New_Face(impl->library, match.file.c_str(), match.index, &impl->face);
    if (e)
        return fail("can't read the font file " + match.file + ": " + FreeTypeError(e));
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return fail("the font file " + match.file + " has no outlines");
    e = FT_Set_Pixel_Sizes(impl->face, kEm, kEm);
    if (e)
        return fail("can't size the font " + match.file + ": " + FreeTypeError(e));
    for (int i = 0; i < impl->face->num_charmaps; ++i) {
        FT_CharMap map = impl->face->charmaps[i];
        if (map->encoding == FT_ENCODING_UNICODE && !impl->unicodeMap)
            impl->unicodeMap = map;
        if (map->encoding == FT_ENCODING_MS_SYMBOL && !impl->symbolMap)
            impl->symbolMap = map;
    }
    impl->byteMap = impl->findByteMap();
    impl->embolden = match.embolden;
    if (match.hasMatrix) {
        impl->slant = true;
        impl->matrix.xx = static_cast<FT_Fixed>(std::lround(match.xx * 65536));
        impl->matrix.xy = static_cast<FT_Fixed>(std::lround(match.xy * 65536));
        impl->matrix.yx = static_cast<FT_Fixed>(std::lround(match.yx * 65536));
        impl->matrix.yy = static_cast<FT_Fixed>(std::lround(match.yy * 65536));
    }
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

uint32_t FontFace::GlyphIndex(uint32_t code) const {
    const Impl& d = *impl_;
    if (IsSymbolCode(code))
        return SymbolGlyphIndex(code);
    if (d.unicodeMap)
        return d.lookUp(d.unicodeMap, code);
    // A face with only a symbol map shows the Latin-1 range at U+F020..U+F0FF.
    if (d.symbolMap && code < 0x100)
        return d.lookUp(d.symbolMap, 0xF000 | code);
    return 0;
}

uint32_t FontFace::SymbolGlyphIndex(uint32_t code) const {
    const Impl& d = *impl_;
    uint32_t byte = code & 0xFF;
    uint32_t index = 0;
    // Symbol maps hold either the private-use code or the plain byte.
    if (d.symbolMap) {
        index = d.lookUp(d.symbolMap, code);
        if (!index)
            index = d.lookUp(d.symbolMap, byte);
        if (index)
            return index;
    }
    // A map indexed by the font's own bytes means what the deck means by the code. When
    // that map is the Unicode map, it says nothing about Unicode characters.
    if (d.byteMap) {
        index = d.lookUp(d.byteMap, byte);
        if (index)
            return index;
    }
    if (d.unicodeMap && d.unicodeMap != d.byteMap) {
        uint32_t unicode = SymbolCodeToUnicode(code, d.requestedFace);
        index = d.lookUp(d.unicodeMap, unicode ? unicode : code);
        if (index)
            return index;
    }
    // A glyph the character maps do not reach may still carry the symbol's name.
    for (const std::string& name : SymbolGlyphNames(code, d.requestedFace)) {
        index = FT_Get_Name_Index(d.face, name.c_str());
        if (index)
            return index;
    }
    return 0;
}

bool FontFace::LoadGlyph(uint32_t glyphIndex, GlyphOutline& outline, int& advance,
                         std::string* error) const {
    const Impl& d = *impl_;
    FT_Error e = FT_Load_Glyph(d.face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    if (e) {
        if (error)
            *error = "glyph " + std::to_string(glyphIndex) + ": " + FreeTypeError(e);
        return false;
    }
    FT_GlyphSlot slot = d.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        if (error)
            *error = "glyph " + std::to_string(glyphIndex) + " has no outline";
        return false;
    }
    // Unscaled advance in 16.16, so that synthetic bold can be added before rounding.
    double advance26 = slot->linearHoriAdvance / 1024.0;
    if (d.embolden) {
        // Synthetic bold as the Windows engine draws it: every stroke thickened by 1/24
        // of the em, the advance one unit wider.
        FT_Pos strength = (kEm << 6) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
        advance26 += 64;
    }
    if (d.slant)
        FT_Outline_Transform(&slot->outline, &d.matrix);
    advance = static_cast<int>(std::lround(advance26 / 64.0));
    ConvertOutline(slot->outline, outline);
    return true;
}

FontMetrics FontFace::Metrics() const {
    const Impl& d = *impl_;
    FontMetrics m;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(d.face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(d.face, FT_SFNT_HHEA));
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        long ascent = os2->usWinAscent, descent = os2->usWinDescent;
        long gap = 0;
        if (hhea) {
            // The line gap counts only where it reaches beyond the Windows ascent and
            // descent.
            gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        }
        m.ascent = d.scale(ascent);
        m.descent = d.scale(descent);
        m.externalLeading = std::max(0, d.scale(gap));
    } else {
        m.ascent = d.scale(d.face->ascender);
        m.descent = d.scale(-d.face->descender);
        m.externalLeading =
            std::max(0, d.scale(d.face->height - (d.face->ascender - d.face->descender)));
    }
    return m;
}

std::vector<KerningPair> FontFace::Kerning(const std::vector<uint16_t>& codes) const {
    const Impl& d = *impl_;
    std::vector<KerningPair> pairs;
    if (!FT_HAS_KERNING(d.face))
        return pairs;
    std::vector<uint32_t> glyphs(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        glyphs[i] = GlyphIndex(codes[i]);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!glyphs[i])
            continue;
        for (size_t j = 0; j < codes.size(); ++j) {
            if (!glyphs[j])
                continue;
            FT_Vector v{0, 0};
            if (FT_Get_Kerning(d.face, glyphs[i], glyphs[j], FT_KERNING_UNSCALED, &v))
                continue;
            int amount = d.scale(v.x);
            if (amount)
                pairs.push_back(KerningPair{codes[i], codes[j], amount});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const KerningPair& a, const KerningPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}

bool FontFace::hasSymbolMap() const {
    return impl_->symbolMap != nullptr;
}
const std::string& FontFace::file() const {
    return impl_->file;
}

}  // namespace lv
