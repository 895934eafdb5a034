#include "platform/fonts/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace lv {

namespace {

// Faces that name a Chinese font: the fallback face SimSun, in Latin letters and
// in Chinese (宋体), and its usual companions.
bool IsChineseFace(const std::string& face) {
    static const char* const kFaces[] = {"SimSun", "NSimSun", "\xE5\xAE\x8B\xE4\xBD\x93", "SimHei",
                                         "\xE9\xBB\x91\xE4\xBD\x93"};
    for (const char* name : kFaces) {
        if (face == name)
            return true;
    }
    return false;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The family asked of fontconfig for a face: the office's symbol font under its former
// name, StarSymbol (the office's own bullets in older decks), is OpenSymbol, which the
// office draws it with; fontconfig knows no such alias.
std::string Family(const std::string& face) {
    std::string lower;
    for (char c : face)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "starsymbol" ? "OpenSymbol" : face;
}

// The pattern fontconfig matches for a face and style (and, when `code` is not 0, for a
// font holding that character).
PatternPtr FacePattern(const std::string& face, bool bold, bool italic, uint32_t code) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    const std::string family = Family(face);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        static_cast<int>(FcWeightFromOpenTypeDouble(bold ? 800 : 400)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (IsChineseFace(face)) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    }
    if (code != 0) {
        FcCharSet* characters = FcCharSetCreate();
        if (!characters)
            return nullptr;
        FcCharSetAddChar(characters, code);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
        FcCharSetDestroy(characters);
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The match for one font of fontconfig's sorted list; false when it is no outline font
// with a file, or (`code` not 0) does not hold that character.
bool TakeFont(FcPattern* pattern, FcPattern* candidate, bool bold, uint32_t code,
              FontMatch& match) {
    FcBool outline = FcFalse;
    FcChar8* file = nullptr;
    if (FcPatternGetBool(candidate, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
        return false;
    if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    if (code != 0) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, code))
            return false;
    }
    PatternPtr font(FcFontRenderPrepare(nullptr, pattern, candidate));
    if (!font)
        return false;

    match = FontMatch{};
    FcPatternGetString(font.get(), FC_FILE, 0, &file);
    match.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(font.get(), FC_INDEX, 0, &index) == FcResultMatch)
        match.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font.get(), FC_FAMILY, 0, &family) == FcResultMatch && family)
        match.family = reinterpret_cast<const char*>(family);
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        match.embolden = embolden && bold;
    FcMatrix* m = nullptr;
    if (FcPatternGetMatrix(font.get(), FC_MATRIX, 0, &m) == FcResultMatch && m &&
        (m->xx != 1 || m->xy != 0 || m->yx != 0 || m->yy != 1)) {
        match.hasMatrix = true;
        match.xx = m->xx;
        match.xy = m->xy;
        match.yx = m->yx;
        match.yy = m->yy;
    }
    return true;
}

// The sorted list of fonts for a pattern, so that a bitmap-only best match can be passed
// over.
std::unique_ptr<FcFontSet, FontSetDeleter> SortedFonts(FcPattern* pattern) {
    FcResult result = FcResultNoMatch;
    return std::unique_ptr<FcFontSet, FontSetDeleter>(
        FcFontSort(nullptr, pattern, FcFalse, nullptr, &result));
}

}  // namespace

bool MatchFont(const std::string& face, bool bold, bool italic, FontMatch& match,
               std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!FcInit())
        return fail("fontconfig could not load its configuration");
    PatternPtr pattern = FacePattern(face, bold, italic, 0);
    if (!pattern)
        return fail("out of memory");
    auto sorted = SortedFonts(pattern.get());
    if (!sorted || sorted->nfont == 0)
        return fail("no fonts are configured (fontconfig found none for \"" + face + "\")");
    for (int i = 0; i < sorted->nfont; ++i) {
        if (TakeFont(pattern.get(), sorted->fonts[i], bold, 0, match))
            return true;
    }
    return fail("no outline font is configured (fontconfig offers only bitmap fonts for \"" + face +
                "\")");
}

bool MatchFontForCharacter(const std::string& face, bool bold, bool italic, uint32_t code,
                           FontMatch& match) {
    if (code == 0 || !FcInit())
        return false;
    PatternPtr pattern = FacePattern(face, bold, italic, code);
    if (!pattern)
        return false;
    auto sorted = SortedFonts(pattern.get());
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        if (TakeFont(pattern.get(), sorted->fonts[i], bold, code, match))
            return true;
    }
    return false;
}

}  // namespace lv
